// The merge's tables for people: the Markdown table of every figure and
// interval (the page's cells too), and the console's, per graph in 100
// columns.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "internal/merged_group.h"
#include "output/output.h"

namespace colony {

// A finite number as the program writes it, "-" for the others.
std::string number_or_dash(double v) {
    return std::isfinite(v) ? number_text(v) : "-";
}

// One decimal below 100 in size, none from there up: 12.34 gives "12.3" and 250.4 gives "250". NaN
// compares false and takes the second format, which does not matter because figure() returns "-"
// before it formats.
std::string walks_figure(double v) {
    return figure(std::fabs(v) < 100.0 ? "%.1f" : "%.0f", v);
}

// The format must take exactly one double, since it goes to snprintf as it stands. Callers pass
// NaN for a value that does not exist and rely on the dash coming back. Text beyond 63 characters
// is cut to fit the buffer.
std::string figure(const char* format, double v) {
    if (!std::isfinite(v)) {
        return "-";
    }
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// The percentage part / whole, NaN of nothing.
double share(long long part, long long whole) {
    // The NaN for an empty whole is what figure() later prints as "-", so no trials read
    // differently from 0 %. The product with 100.0 is taken in double before the division: 3 of 8
    // gives 37.5, not an integer quotient.
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole)
                     : std::nan("");
}

// All walks spent, over the number of trials that reached the optimum: 900 walks with 3 such
// trials give 300. With none there is nothing to divide by, and the NaN ends as a dash in both
// tables.
double expected_walks(const config_group& g) {
    return g.walks_to_optimum.empty()
               ? std::nan("")
               : g.walks_spent / static_cast<double>(g.walks_to_optimum.size());
}

namespace {

// Epoch e's cells of a configuration: the share of its trials that found
// the epoch's optimum again, and their median walks to it ("-" for a
// configuration whose trials did not meet it).
std::pair<std::string, std::string> recovery(const config_group& g, std::size_t e) {
    // The number of epochs is the caller's and is the same for every row, so a configuration may
    // hold fewer. The dashes keep its line as long as the others.
    if (e >= g.recovered.size()) {
        return {"-", "-"};
    }
    // epoch_trials is read at the same index as recovered, so it must be at least as long. With 3
    // of 4 trials recovered the first cell is "75.0 %".
    return {
        figure("%.1f %%", share(static_cast<long long>(g.recovered[e].size()), g.epoch_trials[e])),
        number_or_dash(median_of(g.recovered[e]))};
}

}  // namespace

// The first line returned is the header, which print_markdown relies on to place its rule. Each
// line holds nine cells and two more per epoch, so a column added to the header needs its cell at
// the same place in every row. The rows' group pointers are followed without a check and must be
// set.
std::vector<std::vector<std::string>> table_cells(const std::vector<merged_row>& rows,
                                                  std::size_t epochs) {
    std::vector<std::vector<std::string>> cells;
    cells.push_back({"Graph", "Configuration", "Trials", "Optimal", "Mean gap (95 % CI)",
                     "Median gap (95 % CI)", "Median walks to the optimum", "ERT walks",
                     "Median seconds"});
    // Epochs are numbered from 1 for the reader, while recovery() is asked from 0 below. With no
    // epochs neither loop adds a column.
    for (std::size_t k = 1; k <= epochs; ++k) {
        cells.front().push_back("Epoch " + std::to_string(k) + " recovered");
        cells.front().emplace_back("Median walks");
    }
    for (const merged_row& r : rows) {
        const config_group& g = *r.g;
        // An interval of a few gaps says how few.
        const std::string few = g.gaps.size() < bootstrap_small_below
                                    ? " (n = " + std::to_string(g.gaps.size()) + ")"
                                    : std::string();
        // The value alone decides whether the cell is a dash; a bound that is not finite becomes a
        // dash inside the brackets. A value of 1.234 from 0.5 to 2 gives "1.23 % [0.50, 2.00]",
        // followed by the number of gaps when they are few.
        const auto with_interval = [&few](const estimate& e) {
            return std::isfinite(e.value)
                       ? figure("%.2f %%", e.value) + " [" + figure("%.2f", e.low) + ", " +
                             figure("%.2f", e.high) + "]" + few
                       : std::string("-");
        };
        std::vector<std::string> line = {
            g.graph,
            g.config,
            std::to_string(g.trials),
            g.measured ? figure("%.1f %%", share(g.optimal, g.trials)) : "-",
            with_interval(r.mean_gap),
            with_interval(r.median_gap),
            number_or_dash(r.median_walks),
            walks_figure(expected_walks(g)),
            figure("%.3g", r.median_seconds)};
        for (std::size_t k = 0; k < epochs; ++k) {
            const auto [recovered, walks] = recovery(g, k);
            line.push_back(recovered);
            line.push_back(walks);
        }
        cells.push_back(std::move(line));
    }
    return cells;
}

void print_markdown(const std::vector<std::vector<std::string>>& cells) {
    for (std::size_t k = 0; k < cells.size(); ++k) {
        std::string text = "|";
        for (const std::string& c : cells[k]) {
            text += " " + c + " |";
        }
        std::puts(text.c_str());
        // Markdown takes the line above the rule as the header, so the rule follows the first line
        // and no other. Two columns give "|---|---|". Without cells nothing is printed.
        if (k == 0) {
            std::string rule = "|";
            for (std::size_t c = 0; c < cells[k].size(); ++c) {
                rule += "---|";
            }
            std::puts(rule.c_str());
        }
    }
}

namespace {

// Lines of cells aligned in columns two spaces apart, after `indent`: the
// first `names` columns to the left, the others (figures) to the right.
void print_aligned(const std::vector<std::vector<std::string>>& lines, const std::string& indent,
                   std::size_t names = 1) {
    std::vector<std::size_t> width;
    for (const std::vector<std::string>& line : lines) {
        // Lines may differ in length: the list of widths grows to the longest and does not shrink
        // at a shorter one.
        width.resize(std::max(width.size(), line.size()), 0);
        for (std::size_t c = 0; c < line.size(); ++c) {
            width[c] = std::max(width[c], line[c].size());
        }
    }
    for (const std::vector<std::string>& line : lines) {
        std::string text = indent;
        for (std::size_t c = 0; c < line.size(); ++c) {
            // The sizes are unsigned, and the subtraction cannot wrap because the pass above took
            // the widest cell of every column.
            const std::string pad(width[c] - line[c].size(), ' ');
            // The first column goes left whatever `names` is, and has no gap before it. In a
            // column 5 wide the figure "1.5" becomes two spaces of gap, two of padding, then the
            // text.
            text += c == 0      ? line[c] + pad
                    : c < names ? "  " + line[c] + pad
                                : "  " + pad + line[c];
        }
        // A padded name or an empty cell at the end of a line would otherwise leave blanks there.
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        std::puts(text.c_str());
    }
}

}  // namespace

// Graphs come in the order they first appear, and rows keep their order within each, even when a
// graph's rows are not adjacent: rows of A, B, A give {A, A} and {B}. The pointers lead into
// `rows`, which must outlive the result and not be resized meanwhile.
std::vector<std::vector<const merged_row*>> rows_by_graph(const std::vector<merged_row>& rows) {
    std::vector<std::vector<const merged_row*>> graphs;
    std::map<std::string, std::size_t> place;
    for (const merged_row& r : rows) {
        // For a new graph the place stored is the index of the list appended just after. For a
        // known one emplace leaves the old place as it was.
        const auto [at, added] = place.emplace(r.g->graph, graphs.size());
        if (added) {
            graphs.emplace_back();
        }
        graphs[at->second].push_back(&r);
    }
    return graphs;
}

// The order is kept, so a place in this list is also the place in `rows`. The groups are borrowed,
// not copied.
std::vector<const config_group*> groups_of(const std::vector<const merged_row*>& rows) {
    std::vector<const config_group*> groups;
    for (const merged_row* r : rows) {
        groups.push_back(r->g);
    }
    return groups;
}

namespace {

// "0.0625 (exact)", "0.0312 (20000 permutations)", "0.0231 (chi-squared)".
std::string friedman_p_text(const friedman_test& f) {
    const std::string kind = f.kind == p_kind::exact ? "exact"
                             : f.kind == p_kind::permutation
                                 ? std::to_string(f.draws) + " permutations"
                                 : "chi-squared";
    return figure("%.3g", f.p.value_or(std::nan(""))) + " (" + kind + ")";
}

// Under a graph's table: Friedman's test of its configurations, and each
// one's signed-rank test against the best by mean rank, Holm's p beside.
void print_graph_tests(const std::vector<const config_group*>& of) {
    const graph_tests tests = tests_of(of);
    const friedman_test& f = tests.friedman;
    // With a single configuration there is nothing to compare. friedman() sets its statistic
    // before its p on every path, so a p that is present also covers the dereference of the
    // statistic further down.
    if (of.size() < 2 || !f.p) {
        return;
    }
    // Comparing with exactly zero works for full ties because friedman() then assigns 0.0 and does
    // not compute it.
    if (f.statistic == 0.0) {
        std::printf(
            "  Friedman's test over %lld seeds: the configurations rank alike on every one, "
            "nothing to test\n",
            f.blocks);
        return;
    }
    std::printf(
        "  Friedman's test over %lld seeds: chi-squared %.3f, %zu degree%s of freedom, p %s\n",
        f.blocks, *f.statistic, of.size() - 1, of.size() == 2 ? "" : "s",
        friedman_p_text(f).c_str());
    const std::vector<row_tests> rows = row_tests_of(of, tests);
    std::printf(
        "  Wilcoxon's signed-rank tests against the best by mean rank, p adjusted by Holm's over "
        "%zu pairs:\n",
        tests.pairs.size());
    std::vector<std::vector<std::string>> lines = {
        {"Configuration", "Against", "Mean rank", "p", "Holm p"}};
    // The order holds places in `of`, and `rows` is read at the same place, so a name stays with
    // its own tests. The lines therefore follow the tests' order and may differ from the table
    // above them. A p that is absent shows as a dash.
    for (const int place : tests.order) {
        const row_tests& r = rows[static_cast<std::size_t>(place)];
        lines.push_back({of[static_cast<std::size_t>(place)]->config, r.against,
                         figure("%.2f", r.mean_rank), figure("%.3g", r.p.value_or(std::nan(""))),
                         figure("%.3g", r.p_holm.value_or(std::nan("")))});
    }
    // The first two columns are names, so both go left.
    print_aligned(lines, "  ", 2);
}

// Where the network changed: per configuration, each epoch's share of the
// trials that found its optimum again and their median walks.
void print_recovery(const std::vector<const merged_row*>& rows, std::size_t epochs) {
    std::puts(
        "  after each change, the trials that found its optimum again and their "
        "median walks:");
    std::vector<std::vector<std::string>> lines = {{"Configuration"}};
    for (std::size_t k = 1; k <= epochs; ++k) {
        lines.back().push_back("Epoch " + std::to_string(k));
        lines.back().emplace_back("walks");
    }
    for (const merged_row* r : rows) {
        const config_group& g = *r->g;
        lines.push_back({g.config});
        for (std::size_t e = 0; e < epochs; ++e) {
            const auto [recovered, walks] = recovery(g, e);
            lines.back().push_back(recovered);
            lines.back().push_back(walks);
        }
    }
    print_aligned(lines, "  ");
}

}  // namespace

// Each graph gets a title line, its table, the recovery table if it has one, and its tests. Every
// list from rows_by_graph holds at least the row that created it, so front() is valid here.
void print_console(const std::vector<merged_row>& all, std::size_t epochs) {
    bool first_graph = true;
    for (const std::vector<const merged_row*>& rows : rows_by_graph(all)) {
        const std::vector<const config_group*> of = groups_of(rows);
        const long long trials = of.front()->trials;
        const bool same_trials = std::all_of(
            of.begin(), of.end(), [trials](const config_group* g) { return g->trials == trials; });
        std::printf("%s%s: %s%zu configuration%s", first_graph ? "" : "\n",
                    of.front()->graph.c_str(), facts_text(facts_of(of)).c_str(), rows.size(),
                    rows.size() == 1 ? "" : "s");
        first_graph = false;
        if (same_trials) {
            std::printf(", %lld trial%s each", trials, trials == 1 ? "" : "s");
        }
        std::putchar('\n');
        std::vector<std::vector<std::string>> lines = {{"Configuration"}};
        // The column appears when the title could not give one number for all. The rows below test
        // the same flag, and the two must agree or the figures shift under the wrong headings.
        if (!same_trials) {
            lines.back().emplace_back("Trials");
        }
        for (const char* head :
             {"Optimal", "Mean gap", "Median gap", "Median walks", "ERT", "Seconds"}) {
            lines.back().emplace_back(head);
        }
        for (const merged_row* row : rows) {
            const merged_row& r = *row;
            const config_group& g = *r.g;
            lines.push_back({g.config});
            if (!same_trials) {
                lines.back().push_back(std::to_string(g.trials));
            }
            // These six cells stand in the order of the headings above. The intervals are left to
            // the Markdown table to keep the lines short.
            for (const std::string& cell :
                 {g.measured ? figure("%.1f %%", share(g.optimal, g.trials)) : std::string("-"),
                  figure("%.2f %%", r.mean_gap.value), figure("%.2f %%", r.median_gap.value),
                  number_or_dash(r.median_walks), walks_figure(expected_walks(g)),
                  figure("%.3g", r.median_seconds)}) {
                lines.back().push_back(cell);
            }
        }
        print_aligned(lines, "  ");
        // One configuration with epochs is enough; the others then show dashes.
        if (std::any_of(of.begin(), of.end(),
                        [](const config_group* g) { return !g->recovered.empty(); })) {
            print_recovery(rows, epochs);
        }
        print_graph_tests(of);
    }
    // The note explains headings that were not printed if there were no rows.
    if (!all.empty()) {
        std::puts(
            "\nMedian walks: to the optimum, of the trials that reached it; ERT: the walks of "
            "every trial\n(to the optimum or to its end) over the trials that reached it.");
    }
}

}  // namespace colony
