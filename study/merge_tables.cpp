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

// The format must take exactly one double. figure("%.1f %%", 37.5) gives "37.5 %", and a value
// that is not finite gives "-". Text beyond the buffer's 63 characters would be cut, not overrun.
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
    // For example, 3 of 8 gives 37.5. A whole of 0 gives NaN, which the callers print as "-" or as
    // an empty field.
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole)
                     : std::nan("");
}

namespace {

// Epoch e's cells of a configuration: the share of its trials that found
// the epoch's optimum again, and their median walks to it ("-" for a
// configuration whose trials did not meet it).
std::pair<std::string, std::string> recovery(const config_group& g, std::size_t e) {
    // The epochs asked for are the most that any line of the merge met, so a configuration may
    // well have fewer.
    if (e >= g.recovered.size()) {
        return {"-", "-"};
    }
    // Divided by the trials that met this epoch, not by all of the group's trials: 3 recovered of
    // 4 gives "75.0 %". None recovered gives "0.0 %", which is not the "-" of an epoch never met.
    return {
        figure("%.1f %%", share(static_cast<long long>(g.recovered[e].size()), g.epoch_trials[e])),
        number_or_dash(median_of(g.recovered[e]))};
}

}  // namespace

// The first line holds the headings and each later one a row. Every line has 8 cells and 2 more
// per epoch, so the table is a full rectangle.
std::vector<std::vector<std::string>> table_cells(const std::vector<merged_row>& rows,
                                                  std::size_t epochs) {
    std::vector<std::vector<std::string>> cells;
    cells.push_back({"Graph", "Configuration", "Trials", "Optimal", "Mean gap (95 % CI)",
                     "Median gap (95 % CI)", "Median walks to the optimum", "Median seconds"});
    for (std::size_t k = 1; k <= epochs; ++k) {
        cells.front().push_back("Epoch " + std::to_string(k) + " recovered");
        cells.front().emplace_back("Median walks");
    }
    // Only the value decides whether there is a figure at all. A value of 1.25 between 0.8 and 1.9
    // reads "1.25 % [0.80, 1.90]".
    const auto with_interval = [](const estimate& e) {
        return std::isfinite(e.value) ? figure("%.2f %%", e.value) + " [" + figure("%.2f", e.low) +
                                            ", " + figure("%.2f", e.high) + "]"
                                      : std::string("-");
    };
    for (const merged_row& r : rows) {
        const config_group& g = *r.g;
        // These cells must stay in the order of the headings above, since nothing else ties the
        // two together.
        std::vector<std::string> line = {
            g.graph,
            g.config,
            std::to_string(g.trials),
            g.measured ? figure("%.1f %%", share(g.optimal, g.trials)) : "-",
            with_interval(r.mean_gap),
            with_interval(r.median_gap),
            number_or_dash(r.median_walks),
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
        // Markdown takes the first line as a table's heading only when a rule with as many columns
        // follows it.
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
// first column to the left, the others (figures) to the right.
void print_aligned(const std::vector<std::vector<std::string>>& lines, const std::string& indent) {
    // The widths need a first pass over all the lines, because the widest cell of a column may
    // stand in the last one.
    std::vector<std::size_t> width;
    for (const std::vector<std::string>& line : lines) {
        // Lines may differ in length; the larger size is kept, so a short line never drops a
        // column already measured.
        width.resize(std::max(width.size(), line.size()), 0);
        for (std::size_t c = 0; c < line.size(); ++c) {
            width[c] = std::max(width[c], line[c].size());
        }
    }
    for (const std::vector<std::string>& line : lines) {
        std::string text = indent;
        for (std::size_t c = 0; c < line.size(); ++c) {
            const std::string pad(width[c] - line[c].size(), ' ');
            // The padding goes after the first column's text but before the others'. With a width
            // of 5, "7.5" becomes two spaces of gap, two of padding and then the figure.
            text += c == 0 ? line[c] + pad : "  " + pad + line[c];
        }
        // A line whose last cell is the first column's would otherwise end in its padding.
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        std::puts(text.c_str());
    }
}

}  // namespace

// The graphs come in the order of their first row, and the rows of each keep theirs. The result
// points into `rows`, which must outlive it unchanged; a temporary must not be passed.
std::vector<std::vector<const merged_row*>> rows_by_graph(const std::vector<merged_row>& rows) {
    std::vector<std::vector<const merged_row*>> graphs;
    std::map<std::string, std::size_t> place;
    for (const merged_row& r : rows) {
        // The map gives a graph's index in `graphs`. A new graph gets the current size, and the
        // list added below takes that very place, so no list stays empty.
        const auto [at, added] = place.emplace(r.g->graph, graphs.size());
        if (added) {
            graphs.emplace_back();
        }
        graphs[at->second].push_back(&r);
    }
    return graphs;
}

std::vector<const config_group*> groups_of(const std::vector<const merged_row*>& rows) {
    std::vector<const config_group*> groups;
    for (const merged_row* r : rows) {
        groups.push_back(r->g);
    }
    return groups;
}

// Prints a block per graph: a heading, the aligned table and, where some configuration met
// changes, a second table of its epochs. A blank line parts the blocks.
void print_console(const std::vector<merged_row>& all, std::size_t epochs) {
    bool first_graph = true;
    for (const std::vector<const merged_row*>& rows : rows_by_graph(all)) {
        const std::string& graph = rows.front()->g->graph;
        const long long trials = rows.front()->g->trials;
        // When every configuration ran as many trials as the first, the heading says the number
        // once and the table leaves its Trials column out.
        const bool same_trials =
            std::all_of(rows.begin(), rows.end(),
                        [trials](const merged_row* r) { return r->g->trials == trials; });
        const bool changed = std::any_of(
            rows.begin(), rows.end(), [](const merged_row* r) { return !r->g->recovered.empty(); });
        std::printf("%s%s: %zu configuration%s", first_graph ? "" : "\n", graph.c_str(),
                    rows.size(), rows.size() == 1 ? "" : "s");
        first_graph = false;
        if (same_trials) {
            std::printf(", %lld trial%s each", trials, trials == 1 ? "" : "s");
        }
        std::putchar('\n');
        std::vector<std::vector<std::string>> lines;
        lines.push_back({"Configuration"});
        if (!same_trials) {
            lines.back().emplace_back("Trials");
        }
        // The row cells below must keep this order, and both places test same_trials for the
        // column before them.
        for (const char* head :
             {"Optimal", "Mean gap", "Median gap", "Walks to optimum", "Seconds"}) {
            lines.back().emplace_back(head);
        }
        for (const merged_row* row : rows) {
            const merged_row& r = *row;
            const config_group& g = *r.g;
            lines.push_back({g.config});
            if (!same_trials) {
                lines.back().push_back(std::to_string(g.trials));
            }
            for (const std::string& cell :
                 {g.measured ? figure("%.1f %%", share(g.optimal, g.trials)) : std::string("-"),
                  figure("%.2f %%", r.mean_gap.value), figure("%.2f %%", r.median_gap.value),
                  number_or_dash(r.median_walks), figure("%.3g", r.median_seconds)}) {
                lines.back().push_back(cell);
            }
        }
        print_aligned(lines, "  ");
        if (changed) {
            std::puts(
                "  after each change, the trials that found its optimum again and their "
                "median walks:");
            std::vector<std::vector<std::string>> lines_of_changes;
            lines_of_changes.push_back({"Configuration"});
            // `epochs` is the most over the whole merge, so a graph with fewer changes still gets
            // all the columns, filled with "-" by recovery().
            for (std::size_t k = 1; k <= epochs; ++k) {
                lines_of_changes.back().push_back("Epoch " + std::to_string(k));
                lines_of_changes.back().emplace_back("walks");
            }
            for (const merged_row* r : rows) {
                const config_group& g = *r->g;
                lines_of_changes.push_back({g.config});
                for (std::size_t e = 0; e < epochs; ++e) {
                    const auto [recovered, walks] = recovery(g, e);
                    lines_of_changes.back().push_back(recovered);
                    lines_of_changes.back().push_back(walks);
                }
            }
            print_aligned(lines_of_changes, "  ");
        }
    }
}

}  // namespace colony
