// The picture of what the colony learned, "pheromone.dot": the pheromone of
// every edge as pen width and colour, the best and the exact path marked,
// and its label.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "internal/render.h"
#include "output/output.h"
#include "sys/sys.h"

namespace colony {

namespace {

// The pen widths: an untouched edge, and the range of the updated ones.
constexpr double untouched_width = 1.0;
// The updated range starts above untouched_width, so even the weakest updated edge is drawn wider
// than an untouched one.
constexpr double thinnest_updated = 1.5;
constexpr double widest_updated = 8.0;

using pair_set = std::set<std::pair<int, int>>;

// Nodes 0, 1, 3 give the pairs (0,1) and (1,3). The pairs are directed, so an edge from 1 to 0
// does not match. Starting at 1 makes an empty or one-node path give an empty set.
pair_set pairs_of(const std::vector<int>& nodes) {
    pair_set pairs;
    for (std::size_t k = 1; k < nodes.size(); ++k) {
        pairs.insert({nodes[k - 1], nodes[k]});
    }
    return pairs;
}

std::string number(const char* format, double v) {
    // The largest double takes 309 digits before the point under "%.2f", so 400 characters hold
    // any value with the formats used here.
    char text[400];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

}  // namespace

bool create_pheromone_vis(const run_state& state, const colony_path& path, const exact_path* exact,
                          const std::string& caption) {
    const network& net = state.net();
    const double* levels = state.levels();
    remove_pictures(pheromone_file_name);  // an earlier picture no longer shows this run
    output_file out(pheromone_file_name);
    out.print("digraph Pheromone {\n");
    // The caption, and beneath it what the colours and labels say.
    const std::string quoted = dot_quoted(caption);
    const std::string label =
        quoted.substr(0, quoted.size() - 1) +
        "\\nedges: length / pheromone; green: walked to the food, the wider the stronger; "
        "grey: never\\nred: the colony's path; dashed blue: the exact path\"";
    out.print("  graph [label=%s, labelloc=t, fontsize=12];\n", label.c_str());
    out.print("  node [shape=circle];\n");
    // The range of the updated edges' pheromone, for the pen widths.
    double lowest = HUGE_VAL;
    double highest = -HUGE_VAL;
    for (std::size_t s = 0; s < net.edge_count(); ++s) {
        const double level = levels[s];
        if (state.edge_marked(static_cast<int>(s)) && std::isfinite(level)) {
            lowest = std::min(lowest, level);
            highest = std::max(highest, level);
        }
    }
    for (int v = 1; net.named() && v < net.num(); ++v) {
        if (v != net.food()) {
            out.print("  %d [label=%s];\n", v, dot_quoted(net.name(v)).c_str());
        }
    }
    // A label of two lines: the node, then what it is ("\n" as DOT writes it).
    const auto marked = [&](int v, const char* what) {
        const std::string name = dot_quoted(node_label(&net, v));
        return name.substr(0, name.size() - 1) + "\\n" + what + "\"";
    };
    out.print("  0 [shape=invhouse, label=%s];\n", marked(0, "start").c_str());
    if (net.valid(net.food()) && net.food() != 0) {
        out.print("  %d [shape=doublecircle, label=%s];\n", net.food(),
                  marked(net.food(), "food").c_str());
    }
    const pair_set best = path.found ? pairs_of(path.nodes) : pair_set{};
    const pair_set shortest =
        exact != nullptr && exact->found ? pairs_of(exact->nodes) : pair_set{};
    for (int from = 0; from < net.num(); ++from) {
        for (int s = net.edge_first(from); s < net.edge_first(from + 1); ++s) {
            const int to = net.edge_targets()[s];
            const double level = levels[s];
            const bool closed = net.edge_closed(s);  // by a change of the network
            const std::string label =
                (closed ? std::string("closed") : number("%g", net.edge_lengths()[s])) + " / " +
                number("%.3g", level);  // three figures at any scale: a road graph's are millionths
            double width = untouched_width;
            std::string color = "grey70";
            if (state.edge_marked(s)) {
                double share = 1.0;  // the place of the level in the updated range
                if (std::isnan(level)) {
                    share = 0.0;
                } else if (std::isfinite(level) && highest > lowest) {
                    share = (level - lowest) / (highest - lowest);
                } else if (level == -HUGE_VAL) {
                    share = 0.0;
                }
                width = thinnest_updated + (widest_updated - thinnest_updated) * share;
                color = "forestgreen";
            }
            const bool on_best = best.count({from, to}) != 0;
            const bool on_shortest = shortest.count({from, to}) != 0;
            std::string style = closed ? "dashed" : "solid";
            if (closed) {
                color = "grey";
            } else if (on_best && on_shortest) {
                color = "red:blue";
                style = "bold";
            } else if (on_best) {
                color = "red";
                style = "bold";
            } else if (on_shortest) {
                color = "blue";
                style = "dashed";
            }
            out.print("  %d -> %d [label=%s, penwidth=%.2f, color=%s, style=%s];\n", from, to,
                      dot_quoted(label).c_str(), std::max(width, on_best ? 3.0 : 0.0),
                      dot_quoted(color).c_str(), style.c_str());
        }
    }
    out.print("}\n");
    return out.close();
}

bool display_pheromone_vis(const drawing_options& options) {
    return render_picture(pheromone_file_name, options);
}

std::string picture_caption(const network& net, const run_parameters& params, int lost,
                            const colony_path& path, const exact_path* exact) {
    char text[200];
    std::snprintf(text, sizeof text, "ants %d, rate %g, seed %u, lost %d, ", params.ants,
                  params.rate, params.seed, lost);
    // The fixed buffer holds just the numbers; the parts of open length, such as the reason, are
    // appended to the string and so are not cut.
    std::string caption = text;
    caption += path.found ? "colony's cost " + cost_text(path, &net) : "no colony path";
    if (exact != nullptr) {
        if (exact->found) {
            caption += ", optimum " + number_text(exact->cost);
        } else {
            caption += ", no exact path: " + exact->reason;
        }
    }
    return caption;
}

}  // namespace colony
