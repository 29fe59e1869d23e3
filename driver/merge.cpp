// --merge: the studies' trial lines read back, duplicates counted once, and
// the table per graph and configuration, with bootstrap intervals, on the
// console, as CSV or as JSON.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <boost/math/distributions/normal.hpp>

#include "internal/study.h"
#include "replay/replay.h"

namespace colony {

namespace {

// What the table needs of one configuration's trials on one graph.
struct group {
    std::string graph;
    std::string config;
    long long trials = 0;
    long long found = 0;
    long long optimal = 0;
    bool measured = false;     // an optimum was known
    std::vector<double> gaps;  // percent above the optimum, of the found paths
    std::map<unsigned, double> gap_by_seed;
    long long walks_asked = 0;
    long long first_job = std::numeric_limits<long long>::max();  // the study's order
    std::vector<double> walks_to_optimum;
    std::vector<double> seconds_to_optimum;
    std::vector<long long> epoch_trials;         // by epoch: the trials that had it
    std::vector<std::vector<double>> recovered;  // by epoch: the walks to recover it
};

// A generator of its own for the bootstrap, so that the table is the same
// on every machine: splitmix64.
class resampler {
  public:
    std::size_t below(std::size_t n) {
        state_ += 0x9e3779b97f4a7c15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return static_cast<std::size_t>(z % n);  // n is small: the bias is below 2^-40
    }

  private:
    std::uint64_t state_ = 1;
};

double median_of(std::vector<double> values) {
    if (values.empty()) {
        return std::nan("");
    }
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid),
                     values.end());
    const double high = values[mid];
    if (values.size() % 2 == 1) {
        return high;
    }
    const double low =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (low + high) / 2;
}

double mean_of(const std::vector<double>& values) {
    double sum = 0.0;
    for (const double v : values) {
        sum += v;
    }
    return values.empty() ? std::nan("") : sum / static_cast<double>(values.size());
}

// A statistic and its 95 % percentile bootstrap interval (1000 resamples).
struct estimate {
    double value = std::nan("");
    double low = std::nan("");
    double high = std::nan("");
};

// The mean and the median of the values, each with its bootstrap interval,
// from the same resamples. With the values sorted, a resample's median is
// the value at the median of its drawn places, which a count of the places
// gives in O(n): no resample is sorted.
std::pair<estimate, estimate> bootstrap(std::vector<double> values) {
    std::pair<estimate, estimate> e;
    if (values.empty()) {
        return e;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    e.first.value = mean_of(values);
    e.second.value = median_of(values);
    constexpr int resamples = 1000;
    resampler draw;
    std::vector<double> means(resamples);
    std::vector<double> medians(resamples);
    std::vector<unsigned> count(n);
    for (int b = 0; b < resamples; ++b) {
        std::fill(count.begin(), count.end(), 0U);
        double sum = 0.0;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t at = draw.below(n);
            ++count[at];
            sum += values[at];
        }
        means[static_cast<std::size_t>(b)] = sum / static_cast<double>(n);
        // The places of order (n - 1) / 2 and n / 2 among the drawn ones.
        const std::size_t low_rank = (n - 1) / 2;
        const std::size_t high_rank = n / 2;
        double low = 0.0;
        double high = 0.0;
        std::size_t seen = 0;
        for (std::size_t at = 0; at < n; ++at) {
            if (count[at] == 0) {
                continue;
            }
            if (low_rank >= seen && low_rank < seen + count[at]) {
                low = values[at];
            }
            if (high_rank >= seen && high_rank < seen + count[at]) {
                high = values[at];
                break;
            }
            seen += count[at];
        }
        medians[static_cast<std::size_t>(b)] = (low + high) / 2;
    }
    for (auto [stats, into] : {std::pair{&means, &e.first}, std::pair{&medians, &e.second}}) {
        std::sort(stats->begin(), stats->end());
        into->low = (*stats)[static_cast<std::size_t>(0.025 * resamples)];
        into->high = (*stats)[static_cast<std::size_t>(0.975 * resamples) - 1];
    }
    return e;
}

struct row {
    const group* g;
    estimate mean_gap;
    estimate median_gap;
    double median_walks;
    double median_seconds;
};

nlohmann::json number_or_null(double v) {
    return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr);
}

std::string figure(const char* format, double v) {
    if (!std::isfinite(v)) {
        return "-";
    }
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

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

// The Wilcoxon signed-rank test of two configurations' final gaps on the
// seeds both ran: the differences that are not 0, ranked by their size
// (ties at their mean rank), W+ the sum of the positive ones' ranks, and
// the two-sided p of the normal approximation with the ties' correction.
nlohmann::json signed_rank(const group& a, const group& b) {
    std::vector<double> d;
    long long pairs = 0;
    for (const auto& [seed, gap] : a.gap_by_seed) {
        const auto other = b.gap_by_seed.find(seed);
        if (other != b.gap_by_seed.end()) {
            ++pairs;
            if (gap != other->second) {
                d.push_back(gap - other->second);
            }
        }
    }
    std::sort(d.begin(), d.end(), [](double x, double y) { return std::fabs(x) < std::fabs(y); });
    const auto n = static_cast<double>(d.size());
    double w = 0.0;
    double ties = 0.0;
    for (std::size_t k = 0; k < d.size();) {
        std::size_t end = k;
        while (end < d.size() && std::fabs(d[end]) == std::fabs(d[k])) {
            ++end;
        }
        const double rank = (static_cast<double>(k + 1) + static_cast<double>(end)) / 2;
        for (std::size_t j = k; j < end; ++j) {
            w += d[j] > 0.0 ? rank : 0.0;
        }
        const auto t = static_cast<double>(end - k);
        ties += t * t * t - t;
        k = end;
    }
    nlohmann::json test = {
        {"a", a.config}, {"b", b.config}, {"pairs", pairs}, {"nonzero", d.size()}, {"w", w}};
    const double variance = n * (n + 1) * (2 * n + 1) / 24 - ties / 48;
    if (d.empty() || !(variance > 0.0)) {
        test["z"] = nullptr;
        test["p"] = d.empty() ? nlohmann::json(1.0) : nlohmann::json(nullptr);
        return test;
    }
    const double z = (w - n * (n + 1) / 4) / std::sqrt(variance);
    const boost::math::normal standard;
    test["z"] = z;
    test["p"] =
        std::min(1.0, 2 * boost::math::cdf(boost::math::complement(standard, std::fabs(z))));
    return test;
}

// The page: per graph, each configuration's sorted efforts to the optimum
// and final gaps, and the signed-rank tests of every two configurations.
bool study_page(const std::string& file, const std::vector<std::string>& inputs,
                const std::vector<group>& groups,
                const std::vector<std::vector<std::string>>& cells) {
    nlohmann::json graphs = nlohmann::json::array();
    std::vector<std::string> order;
    for (const group& g : groups) {
        if (std::find(order.begin(), order.end(), g.graph) == order.end()) {
            order.push_back(g.graph);
        }
    }
    for (const std::string& name : order) {
        std::vector<const group*> of;
        for (const group& g : groups) {
            if (g.graph == name) {
                of.push_back(&g);
            }
        }
        nlohmann::json configs = nlohmann::json::array();
        for (const group* g : of) {
            std::vector<double> walks = g->walks_to_optimum;
            std::vector<double> seconds = g->seconds_to_optimum;
            std::vector<double> gaps = g->gaps;
            std::sort(walks.begin(), walks.end());
            std::sort(seconds.begin(), seconds.end());
            std::sort(gaps.begin(), gaps.end());
            configs.push_back({{"name", g->config},
                               {"trials", g->trials},
                               {"optimal", g->optimal},
                               {"walks_asked", g->walks_asked},
                               {"walks", walks},
                               {"seconds", seconds},
                               {"gaps", gaps}});
        }
        nlohmann::json tests = nlohmann::json::array();
        for (std::size_t i = 0; i < of.size(); ++i) {
            for (std::size_t j = i + 1; j < of.size(); ++j) {
                tests.push_back(signed_rank(*of[i], *of[j]));
            }
        }
        graphs.push_back({{"name", name}, {"configs", configs}, {"tests", tests}});
    }
    std::string title;
    for (const std::string& input : inputs) {
        title += (title.empty() ? "" : ", ") + input;
    }
    const nlohmann::json data = {{"graphs", graphs}, {"table", cells}};
    return write_study_page(file.c_str(), "study " + title,
                            data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace

int merge_studies(const run_options& options) {
    std::vector<group> groups;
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
            opened.open(file);
            if (!opened) {
                std::fprintf(stderr, "colony: --merge: cannot open '%s': %s\n", file.c_str(),
                             std::strerror(errno));
                return 1;
            }
        }
        std::istream& in = file == "-" ? std::cin : opened;
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            if (text.empty()) {
                continue;
            }
            try {
                const nlohmann::json line = nlohmann::json::parse(text);
                const std::string graph = line.at("graph").get<std::string>();
                const std::string config = line.at("config").get<std::string>();
                const unsigned seed = line.at("seed").get<unsigned>();
                if (!seen.emplace(graph, config, seed).second) {
                    ++duplicates;
                    continue;
                }
                const auto [it, added] = by_name.emplace(std::pair{graph, config}, groups.size());
                if (added) {
                    group fresh;
                    fresh.graph = graph;
                    fresh.config = config;
                    groups.push_back(std::move(fresh));
                }
                group& g = groups[it->second];
                ++g.trials;
                g.walks_asked = std::max(g.walks_asked, line.value("walks_asked", 0LL));
                g.first_job =
                    std::min(g.first_job, line.value("job", std::numeric_limits<long long>::max()));
                const bool found = line.at("found").get<bool>();
                g.found += found ? 1 : 0;
                const nlohmann::json& optimum = line.at("optimum");
                if (optimum.is_number()) {
                    g.measured = true;
                    const double best = optimum.get<double>();
                    if (found) {
                        const double length = line.at("length").get<double>();
                        g.optimal += length == best ? 1 : 0;
                        if (best > 0.0) {
                            g.gaps.push_back((length - best) / best * 100.0);
                            g.gap_by_seed[seed] = g.gaps.back();
                        }
                    }
                }
                if (line.at("optimum_after").is_number()) {
                    g.walks_to_optimum.push_back(line["optimum_after"].get<double>());
                    g.seconds_to_optimum.push_back(line.at("seconds").get<double>());
                }
                if (const auto r = line.find("recovered_after"); r != line.end()) {
                    epochs = std::max(epochs, r->size());
                    if (g.recovered.size() < r->size()) {
                        g.recovered.resize(r->size());
                        g.epoch_trials.resize(r->size());
                    }
                    for (std::size_t k = 0; k < r->size(); ++k) {
                        ++g.epoch_trials[k];
                        if ((*r)[k].is_number()) {
                            g.recovered[k].push_back((*r)[k].get<double>());
                        }
                    }
                }
            } catch (const nlohmann::json::exception&) {
                if (++skipped <= 20) {
                    std::fprintf(stderr, "%s:%d: warning: not a study's trial line, skipped\n",
                                 file.c_str(), number);
                }
            }
        }
    }
    if (duplicates > 0) {
        std::fprintf(stderr,
                     "colony: warning: %lld duplicate trials (the same graph, configuration and "
                     "seed) counted once\n",
                     duplicates);
    }
    // In the study's order, whatever order an engine wrote the lines in.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const group& a, const group& b) { return a.first_job < b.first_job; });
    std::vector<row> rows;
    for (const group& g : groups) {
        const auto [mean_gap, median_gap] = bootstrap(g.gaps);
        rows.push_back({&g, mean_gap, median_gap, median_of(g.walks_to_optimum),
                        median_of(g.seconds_to_optimum)});
    }
    const auto share = [](long long part, long long whole) {
        return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole)
                         : std::nan("");
    };
    if (options.json) {
        nlohmann::json list = nlohmann::json::array();
        for (const row& r : rows) {
            const group& g = *r.g;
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
                {"median_seconds_to_optimum", number_or_null(r.median_seconds)}};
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
            list.push_back(j);
        }
        std::puts(nlohmann::json{{"rows", list}, {"duplicates", duplicates}}.dump().c_str());
        return 0;
    }
    if (options.csv) {
        std::fputs(
            "graph,config,trials,found,optimal,optimal_percent,mean_gap_percent,mean_gap_low,"
            "mean_gap_high,median_gap_percent,median_gap_low,median_gap_high,"
            "median_walks_to_optimum,median_seconds_to_optimum",
            stdout);
        for (std::size_t k = 1; k <= epochs; ++k) {
            std::printf(",epoch%zu_recovered,epoch%zu_median_walks", k, k);
        }
        std::putchar('\n');
        const auto csv_number = [](double v) { return std::isfinite(v) ? figure("%.10g", v) : ""; };
        for (const row& r : rows) {
            const group& g = *r.g;
            std::printf("%s,%s,%lld,%lld,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s", csv_field(g.graph).c_str(),
                        csv_field(g.config).c_str(), g.trials, g.found,
                        g.measured ? std::to_string(g.optimal).c_str() : "",
                        csv_number(g.measured ? share(g.optimal, g.trials) : std::nan("")).c_str(),
                        csv_number(r.mean_gap.value).c_str(), csv_number(r.mean_gap.low).c_str(),
                        csv_number(r.mean_gap.high).c_str(), csv_number(r.median_gap.value).c_str(),
                        csv_number(r.median_gap.low).c_str(), csv_number(r.median_gap.high).c_str(),
                        csv_number(r.median_walks).c_str(), csv_number(r.median_seconds).c_str());
            for (std::size_t k = 0; k < epochs; ++k) {
                if (k < g.recovered.size()) {
                    std::printf(",%zu,%s", g.recovered[k].size(),
                                csv_number(median_of(g.recovered[k])).c_str());
                } else {
                    std::fputs(",,", stdout);
                }
            }
            std::putchar('\n');
        }
        return 0;
    }
    // The console's table, and the page's.
    std::vector<std::vector<std::string>> cells;
    cells.push_back({"Graph", "Configuration", "Trials", "Optimal", "Mean gap (95 % CI)",
                     "Median gap (95 % CI)", "Median walks to the optimum", "Median seconds"});
    for (std::size_t k = 1; k <= epochs; ++k) {
        cells.front().push_back("Epoch " + std::to_string(k) + " recovered");
        cells.front().emplace_back("Median walks");
    }
    const auto with_interval = [](const estimate& e) {
        return std::isfinite(e.value) ? figure("%.2f %%", e.value) + " [" + figure("%.2f", e.low) +
                                            ", " + figure("%.2f", e.high) + "]"
                                      : std::string("-");
    };
    for (const row& r : rows) {
        const group& g = *r.g;
        std::vector<std::string> line = {
            g.graph,
            g.config,
            std::to_string(g.trials),
            g.measured ? figure("%.1f %%", share(g.optimal, g.trials)) : "-",
            with_interval(r.mean_gap),
            with_interval(r.median_gap),
            figure("%.10g", r.median_walks),
            figure("%.3g", r.median_seconds)};
        for (std::size_t k = 0; k < epochs; ++k) {
            const bool has = k < g.recovered.size();
            line.push_back(
                has ? figure("%.1f %%", share(static_cast<long long>(g.recovered[k].size()),
                                              g.epoch_trials[k]))
                    : "-");
            line.push_back(has ? figure("%.10g", median_of(g.recovered[k])) : "-");
        }
        cells.push_back(std::move(line));
    }
    if (options.html_file) {
        return study_page(*options.html_file, options.merge_files, groups, cells) ? 0 : 1;
    }
    for (std::size_t k = 0; k < cells.size(); ++k) {
        std::string text = "|";
        for (const std::string& c : cells[k]) {
            text += " " + c + " |";
        }
        std::puts(text.c_str());
        if (k == 0) {
            std::string rule = "|";
            for (std::size_t c = 0; c < cells[k].size(); ++c) {
                rule += "---|";
            }
            std::puts(rule.c_str());
        }
    }
    return 0;
}

}  // namespace colony
