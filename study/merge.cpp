// --merge: the studies' trial lines read back, duplicates counted once, and
// the table per graph and configuration, with bootstrap intervals, on the
// console, as CSV or as JSON.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "internal/merged_group.h"
#include "internal/statistics.h"
#include "internal/trial_line.h"
#include "replay/replay.h"
#include "study/study.h"

namespace colony {

namespace {

// A figure that could not be computed (NaN or infinite) has no JSON number, so it is written as
// null. A true zero stays 0.0, which lets a reader tell "no value" from "nothing".
nlohmann::json number_or_null(double v) {
    return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr);
}

// A comma, a quote or a line feed would break the row, so such a field is wrapped in quotes and
// its inner quotes are doubled: a "b",c becomes "a ""b"",c".
std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

// Counts one trial line into its group; `epochs`: the most any line met.
void count_line(config_group& g, const merged_line& line, std::size_t& epochs) {
    // Nothing here looks for a repeated seed: the caller must drop duplicates first, or they would
    // count twice in the sums and lists below.
    ++g.trials;
    // The first line that carries settings fixes them for the group; later lines do not change
    // them.
    if (g.settings.empty()) {
        g.settings = line.settings;
    }
    g.walks_asked = std::max(g.walks_asked, line.walks_asked);
    // The lowest job number among the group's lines is what in_study_order sorts on.
    g.first_job = std::min(g.first_job, line.job);
    g.found += line.found ? 1 : 0;
    if (line.optimum) {
        // One line with a known optimum is enough. While this stays false, the JSON gives null and
        // the CSV an empty cell for `optimal`, not a misleading 0.
        g.measured = true;
        const double best = *line.optimum;
        if (line.found) {
            // The length is read without a test, so a line marked found that has an optimum must
            // carry one too.
            const double length = *line.length;
            g.optimal += length == best ? 1 : 0;
            // A gap is a percentage of the optimum and has no meaning at 0. Such a trial can still
            // count as optimal above but adds no gap, so `gaps` may hold fewer entries than
            // `found`.
            if (best > 0.0) {
                g.gaps.push_back(gap_percent(length, best));
                // A seed reaches a group once, since duplicates are dropped beforehand, so no
                // earlier gap is overwritten here.
                g.gap_by_seed[line.seed] = g.gaps.back();
            }
        }
    }
    // A missing measure is left out instead of taken as 0, here and for the three below, so each
    // mean covers only the trials that report it.
    if (line.agreement) {
        g.agreement.push_back(*line.agreement);
    }
    if (line.exact_agreement) {
        g.exact_agreement.push_back(*line.exact_agreement);
    }
    if (line.learned_anthill) {
        g.learned_anthill.push_back(*line.learned_anthill);
    }
    if (line.learned_exact) {
        g.learned_exact.push_back(*line.learned_exact);
    }
    // The two ends differ when the lines of one group do not agree on the optimum.
    if (line.optimum) {
        g.optimum_low = std::min(g.optimum_low, *line.optimum);
        g.optimum_high = std::max(g.optimum_high, *line.optimum);
    }
    // Both sizes are taken from the same line, never mixed from two; the last line that has both
    // wins.
    if (line.nodes && line.edges) {
        g.nodes = line.nodes;
        g.edges = line.edges;
    }
    // A trial costs its walks up to the optimum, or its whole run if it never got there: one that
    // reached it after 40 walks and one that ran 100 in vain add 140. With neither figure, NaN is
    // added and stays in the sum, so the group's total is undefined instead of too low.
    g.walks_spent += line.optimum_after ? *line.optimum_after
                     : line.walks       ? static_cast<double>(*line.walks)
                                        : std::nan("");
    // Only trials that reached the optimum enter these lists, so their medians say nothing of the
    // trials that did not.
    if (line.optimum_after) {
        g.walks_to_optimum.push_back(*line.optimum_after);
        g.seconds_to_optimum.push_back(line.seconds);
    }
    if (line.has_recovered) {
        const std::vector<std::optional<double>>& r = line.recovered;
        epochs = std::max(epochs, r.size());
        // Lines may differ in their number of epochs, so the lists grow to the longest. After {12,
        // none} and {8, none, 30}, epoch_trials is {2, 2, 1} and the recovered lists hold 2, 0 and
        // 1 values: an epoch met but not recovered still counts as a trial.
        if (g.recovered.size() < r.size()) {
            g.recovered.resize(r.size());
            g.epoch_trials.resize(r.size());
        }
        for (std::size_t k = 0; k < r.size(); ++k) {
            ++g.epoch_trials[k];
            if (r[k]) {
                g.recovered[k].push_back(*r[k]);
            }
        }
    }
}

// The merge's rows as JSON, on standard output.
void print_json(const std::vector<merged_row>& rows, long long duplicates) {
    nlohmann::json list = nlohmann::json::array();
    for (const merged_row& r : rows) {
        const config_group& g = *r.g;
        // nlohmann reads a braced list as an object when every element is a pair that starts with
        // a string. The intervals hold only numbers or nulls, so they stay arrays of two.
        nlohmann::json j = {
            {"graph", g.graph},
            {"config", g.config},
            {"trials", g.trials},
            {"found", g.found},
            {"optimal", g.measured ? nlohmann::json(g.optimal) : nlohmann::json(nullptr)},
            {"mean_gap_percent", number_or_null(r.mean_gap.value)},
            {"mean_gap_interval",
             {number_or_null(r.mean_gap.low), number_or_null(r.mean_gap.high)}},
            {"median_gap_percent", number_or_null(r.median_gap.value)},
            {"median_gap_interval",
             {number_or_null(r.median_gap.low), number_or_null(r.median_gap.high)}},
            {"median_walks_to_optimum", number_or_null(r.median_walks)},
            {"expected_walks_to_optimum", number_or_null(expected_walks(g))},
            {"bootstrap_n", g.gaps.size()},
            {"bootstrap_small", g.gaps.size() < bootstrap_small_below},
            {"median_seconds_to_optimum", number_or_null(r.median_seconds)},
            {"mean_agreement", number_or_null(mean_of(g.agreement))},
            {"mean_exact_agreement", number_or_null(mean_of(g.exact_agreement))},
            {"mean_learned_anthill", number_or_null(mean_of(g.learned_anthill))},
            {"mean_learned_exact", number_or_null(mean_of(g.learned_exact))}};
        // The `changes` key is absent, not empty, when no line of the group carried recoveries;
        // `settings` below follows the same rule.
        if (!g.recovered.empty()) {
            nlohmann::json e = nlohmann::json::array();
            for (std::size_t k = 0; k < g.recovered.size(); ++k) {
                e.push_back(
                    {{"trials", g.epoch_trials[k]},
                     {"recovered", g.recovered[k].size()},
                     {"median_recovered_after", number_or_null(median_of(g.recovered[k]))}});
            }
            j["changes"] = e;
        }
        if (!g.settings.empty()) {
            nlohmann::json settings = nlohmann::json::object();
            for (const auto& [key, value] : g.settings) {
                settings[key] = value;
            }
            j["settings"] = settings;
        }
        list.push_back(j);
    }
    // Per graph, the tests of its configurations, in the rows' order.
    nlohmann::json graphs = nlohmann::json::array();
    for (const std::vector<const merged_row*>& graph : rows_by_graph(rows)) {
        const std::vector<const config_group*> of = groups_of(graph);
        const graph_tests tests = tests_of(of);
        nlohmann::json entry = {{"name", of.front()->graph},
                                {"tests", signed_rank_tests(of, tests)},
                                {"friedman", friedman_json(of, tests)}};
        // This merges the graph's facts into the same object; a key that is already there would be
        // replaced.
        entry.update(facts_json(facts_of(of)));
        graphs.push_back(std::move(entry));
    }
    // The result is dumped without indentation, so standard output gets one line, ended by puts.
    std::puts(nlohmann::json{{"rows", list}, {"graphs", graphs}, {"duplicates", duplicates}}
                  .dump()
                  .c_str());
}

// The settings any configuration carries, a CSV column each, in the lines'
// order.
std::vector<std::string> setting_columns(const std::vector<merged_row>& rows) {
    std::vector<std::string> keys;
    // The outer loop over the known keys sets the column order, and the break adds a key once
    // however many rows have it. A setting whose key is not in line_setting_keys gets no column.
    for (const std::string& key : line_setting_keys()) {
        for (const merged_row& r : rows) {
            const auto& s = r.g->settings;
            if (std::any_of(s.begin(), s.end(),
                            [&key](const auto& kv) { return kv.first == key; })) {
                keys.push_back(key);
                break;
            }
        }
    }
    return keys;
}

// An undefined figure leaves its cell empty, so a column of numbers holds no "nan" text. The
// optional forms below do the same for a missing value.
std::string csv_number(double v) {
    return std::isfinite(v) ? number_text(v) : "";
}
std::string csv_number(const std::optional<double>& v) {
    return v ? csv_number(*v) : "";
}
std::string csv_count(const std::optional<long long>& v) {
    return v ? std::to_string(*v) : "";
}

// One row's cells after its name: the figures, the graph's size, its tests,
// each epoch's recovery and its settings.
std::string csv_cells(const merged_row& r, const graph_facts& facts, const row_tests& t,
                      std::size_t epochs, const std::vector<std::string>& keys) {
    const config_group& g = *r.g;
    std::string text;
    // The order of these cells must match the header in print_csv, from `trials` to
    // `signed_rank_p_holm`. A cell added, moved or dropped here needs the same change there, or
    // later columns shift.
    for (const std::string& cell :
         {std::to_string(g.trials),
          std::to_string(g.found),
          g.measured ? std::to_string(g.optimal) : std::string(),
          csv_number(g.measured ? share(g.optimal, g.trials) : std::nan("")),
          csv_number(r.mean_gap.value),
          csv_number(r.mean_gap.low),
          csv_number(r.mean_gap.high),
          csv_number(r.median_gap.value),
          csv_number(r.median_gap.low),
          csv_number(r.median_gap.high),
          csv_number(r.median_walks),
          csv_number(r.median_seconds),
          csv_number(mean_of(g.agreement)),
          csv_number(mean_of(g.exact_agreement)),
          csv_number(mean_of(g.learned_anthill)),
          csv_number(mean_of(g.learned_exact)),
          csv_number(expected_walks(g)),
          std::to_string(g.gaps.size()),
          csv_count(facts.nodes),
          csv_count(facts.edges),
          csv_number(t.mean_rank),
          csv_number(t.friedman_p),
          t.friedman_kind,
          csv_field(t.against),
          csv_number(t.p),
          csv_number(t.p_holm)}) {
        // The comma comes first because the caller has already written the graph and
        // configuration; an empty cell still keeps its place.
        text += "," + cell;
    }
    // Every row is filled up to the largest number of epochs met, two cells each. With epochs at
    // 3, a group that has one epoch gets its count and median, then four empty cells.
    for (std::size_t k = 0; k < epochs; ++k) {
        text += k < g.recovered.size() ? "," + std::to_string(g.recovered[k].size()) + "," +
                                             csv_number(median_of(g.recovered[k]))
                                       : std::string(",,");
    }
    for (const std::string& key : keys) {
        // A setting the group lacks stays an empty cell, as does a null one. Strings go in without
        // JSON quotes and other values as JSON text; an array such as [1,2] holds a comma, so
        // csv_field quotes it.
        std::string value_text;
        for (const auto& [k, value] : g.settings) {
            if (k == key) {
                value_text = value.is_string() ? value.get<std::string>()
                             : value.is_null() ? std::string()
                                               : value.dump();
            }
        }
        text += "," + csv_field(value_text);
    }
    return text;
}

// The merge's rows as CSV, on standard output.
void print_csv(const std::vector<merged_row>& rows, std::size_t epochs) {
    std::fputs(
        "graph,config,trials,found,optimal,optimal_percent,mean_gap_percent,mean_gap_low,"
        "mean_gap_high,median_gap_percent,median_gap_low,median_gap_high,"
        "median_walks_to_optimum,median_seconds_to_optimum,mean_agreement,mean_exact_agreement,"
        "mean_learned_anthill,mean_learned_exact,expected_walks_to_optimum,bootstrap_n,nodes,"
        "edges,mean_rank,friedman_p,friedman_p_kind,compared_with,signed_rank_p,"
        "signed_rank_p_holm",
        stdout);
    // Column names count epochs from 1, while csv_cells indexes the same epochs from 0.
    for (std::size_t k = 1; k <= epochs; ++k) {
        std::printf(",epoch%zu_recovered,epoch%zu_median_walks", k, k);
    }
    const std::vector<std::string> keys = setting_columns(rows);
    for (const std::string& key : keys) {
        std::printf(",%s", key.c_str());
    }
    std::putchar('\n');
    for (const std::vector<const merged_row*>& graph : rows_by_graph(rows)) {
        const std::vector<const config_group*> of = groups_of(graph);
        const graph_facts facts = facts_of(of);
        // The tests are worked out once per graph and read by position: tests[k] must belong to
        // graph[k], so `of` has to keep the order of `graph`.
        const std::vector<row_tests> tests = row_tests_of(of, tests_of(of));
        for (std::size_t k = 0; k < graph.size(); ++k) {
            const config_group& g = *graph[k]->g;
            std::printf("%s,%s%s\n", csv_field(g.graph).c_str(), csv_field(g.config).c_str(),
                        csv_cells(*graph[k], facts, tests[k], epochs, keys).c_str());
        }
    }
}

// The groups in the study's order, whatever order an engine wrote the lines
// in, a graph's configurations together (where merged studies share a graph).
void in_study_order(std::vector<config_group>& groups) {
    std::stable_sort(
        groups.begin(), groups.end(),
        [](const config_group& a, const config_group& b) { return a.first_job < b.first_job; });
    // A graph's rank is its place of first appearance after the sort by job; emplace leaves a name
    // that is already ranked alone.
    std::map<std::string, std::size_t> graph_rank;
    for (const config_group& g : groups) {
        graph_rank.emplace(g.graph, graph_rank.size());
    }
    // Stability keeps the job order within a graph. Two merged studies sorted by job as A/x 1, B/x
    // 1, A/y 2, B/y 2 end as A/x, A/y, B/x, B/y.
    std::stable_sort(groups.begin(), groups.end(),
                     [&graph_rank](const config_group& a, const config_group& b) {
                         return graph_rank.at(a.graph) < graph_rank.at(b.graph);
                     });
}

}  // namespace

int merge_studies(const run_options& options) {
    std::vector<config_group> groups;
    // Groups are found by index, not by pointer, because `groups` may move its elements as it
    // grows.
    std::map<std::pair<std::string, std::string>, std::size_t> by_name;
    std::set<std::tuple<std::string, std::string, unsigned>> seen;
    long long duplicates = 0;
    long long skipped = 0;
    std::size_t epochs = 0;
    if (options.merge_files.empty()) {
        std::fputs("colony: --merge: no file given (- for standard input)\nTry 'colony --help'.\n",
                   stderr);
        return 2;
    }
    for (const std::string& file : options.merge_files) {
        std::ifstream opened;
        if (file != "-") {
            std::error_code error;
            // On some systems a directory opens as a stream and then yields no lines, which would
            // pass for an empty study, so it is refused by name first.
            if (std::filesystem::is_directory(file, error)) {
                std::fprintf(stderr, "colony: --merge: '%s' is a directory, not a study's lines\n",
                             file.c_str());
                return 1;
            }
            opened.open(file);
            if (!opened) {
                std::fprintf(stderr, "colony: --merge: cannot open '%s': %s\n", file.c_str(),
                             std::strerror(errno));
                return 1;
            }
        }
        std::istream& in = file == "-" ? std::cin : opened;
        std::string text;
        // Empty lines are skipped but still counted, so the number in a warning matches the line
        // in the file.
        for (int number = 1; std::getline(in, text); ++number) {
            if (text.empty()) {
                continue;
            }
            std::string why;
            const std::optional<merged_line> line = read_merged_line(text, why);
            if (!line) {
                // A line counts whole or not at all.
                if (++skipped <= 20) {
                    // The limit of 20 warnings spans all the files together, since `skipped` is
                    // not reset between them; lines beyond it are skipped without a word.
                    std::fprintf(stderr, "%s:%d: warning: not a study's trial line (%s), skipped\n",
                                 file.c_str(), number, why.c_str());
                }
                continue;
            }
            // The first line met for a graph, configuration and seed is kept, so the order of the
            // files decides which of two differing lines counts.
            if (!seen.emplace(line->graph, line->config, line->seed).second) {
                ++duplicates;
                continue;
            }
            // The index offered is the one the new group will take when pushed just below. If the
            // name is known, emplace keeps the old index and the line joins that group.
            const auto [it, added] =
                by_name.emplace(std::pair{line->graph, line->config}, groups.size());
            if (added) {
                config_group fresh;
                fresh.graph = line->graph;
                fresh.config = line->config;
                groups.push_back(std::move(fresh));
            }
            count_line(groups[it->second], *line, epochs);
        }
    }
    if (duplicates > 0) {
        std::fprintf(stderr,
                     "colony: warning: %lld duplicate trials (the same graph, configuration and "
                     "seed) counted once\n",
                     duplicates);
    }
    // The sort must come before the rows are built: they hold pointers into `groups`, which must
    // not be reordered or grown after that.
    in_study_order(groups);
    std::vector<merged_row> rows;
    for (const config_group& g : groups) {
        const auto [mean_gap, median_gap] = bootstrap(g.gaps);
        rows.push_back({&g, mean_gap, median_gap, median_of(g.walks_to_optimum),
                        median_of(g.seconds_to_optimum)});
    }
    // When several forms are asked for, the first one tested wins: JSON, then CSV, then the page,
    // then the wide table.
    if (options.json) {
        print_json(rows, duplicates);
        return 0;
    }
    if (options.csv) {
        print_csv(rows, epochs);
        return 0;
    }
    // The console's table, and the page's.
    const std::vector<std::vector<std::string>> cells = table_cells(rows, epochs);
    if (options.html_file) {
        return study_page(*options.html_file, options.merge_files, rows, cells) ? 0 : 1;
    }
    if (options.wide) {
        print_markdown(cells);
    } else {
        print_console(rows, epochs);
    }
    return 0;
}

}  // namespace colony
