// The HTML report: the run's data as one JSON document inside the page, with
// the chart library, the page's script and its styles inline, so that the
// page opens without the network or any other file.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "internal/assets.h"
#include "internal/html.h"
#include "replay/replay.h"
#include "sys/sys.h"

namespace colony {

namespace {

using nlohmann::json;

// A level as the page shows it: four significant digits, which keeps a
// hundred frames of a large graph small.
json short_number(double v) {
    if (!std::isfinite(v)) {
        return nullptr;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", v);
    return std::strtod(text, nullptr);
}

// A number into JSON text: the shortest that reads back the same, null
// where it is not finite; with `digits`, that many significant ones.
void append_number(std::string& out, double v, int digits = 0) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char text[32];
    const std::to_chars_result r =
        digits > 0 ? std::to_chars(text, text + sizeof text, v, std::chars_format::general, digits)
                   : std::to_chars(text, text + sizeof text, v);
    out.append(text, r.ptr);
}

void append_number(std::string& out, const std::optional<double>& v) {
    if (v) {
        append_number(out, *v);
    } else {
        out += "null";
    }
}

// The frames as the page reads them, written straight into the text: their
// levels (four significant digits, which keeps a hundred frames of a large
// graph small) are most of the page, too many to pass through a JSON tree.
std::string frames_text(const frame_recorder& run, bool with_levels) {
    std::string out = "[";
    for (const frame& f : run.frames()) {
        out += out.size() > 1 ? ",{" : "{";
        out += "\"agreement\":";
        append_number(out, f.agreement);
        out += ",\"best\":";
        append_number(out, f.best);
        out += ",\"best_nodes\":[";
        for (std::size_t k = 0; k < f.best_nodes.size(); ++k) {
            out += k > 0 ? "," : "";
            out += std::to_string(f.best_nodes[k]);
        }
        out += "],\"epoch\":" + std::to_string(f.epoch) + ",\"exact_agreement\":";
        append_number(out, f.exact_agreement);
        out += ",\"learned_anthill\":";
        append_number(out, f.learned_anthill);
        out += ",\"learned_exact\":";
        append_number(out, f.learned_exact);
        out += ",\"levels\":[";
        for (std::size_t k = 0; with_levels && k < f.levels.size(); ++k) {
            out += k > 0 ? "," : "";
            append_number(out, f.levels[k], 4);
        }
        out +=
            "],\"lost\":" + std::to_string(f.lost) + ",\"walks\":" + std::to_string(f.walks) + "}";
    }
    return out + "]";
}

json curve_of(const frame_recorder& run) {
    json curve = json::array();
    for (const auto& [walks, best] : run.curve()) {
        curve.push_back({walks, best ? json(*best) : json(nullptr)});
    }
    return curve;
}

// The changes as the page applies them to its drawn edges: each epoch's
// walks, optimum and changed edges (by their place among the drawn ones,
// the length null where the edge closed).
json changes_of(const report_content& content) {
    json list = json::array();
    std::vector<int> drawn_at(content.net->edge_count(), -1);
    const std::vector<drawn_edge>& drawn = content.run->edges();
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        drawn_at[static_cast<std::size_t>(drawn[k].slot)] = static_cast<int>(k);
        if (drawn[k].reverse_slot >= 0) {
            drawn_at[static_cast<std::size_t>(drawn[k].reverse_slot)] = static_cast<int>(k);
        }
    }
    for (std::size_t e = 0; e < content.changes.size(); ++e) {
        json edges = json::array();
        for (const network::edge_change& c : content.changes[e].changes) {
            const int at = drawn_at[static_cast<std::size_t>(c.slot)];
            if (at >= 0) {
                edges.push_back(
                    {{"edge", at}, {"length", c.length ? json(*c.length) : json(nullptr)}});
            }
        }
        const bool known = e < content.epoch_optima.size() && content.epoch_optima[e];
        json epoch = {{"walks", content.changes[e].walks},
                      {"optimum", known ? json(*content.epoch_optima[e]) : json(nullptr)},
                      {"edges", edges}};
        if (e < content.epoch_exact.size()) {  // the path of the epoch's optimum
            const exact_path& exact = content.epoch_exact[e];
            epoch["exact_nodes"] = exact.found ? json(exact.nodes) : json::array();
        }
        list.push_back(epoch);
    }
    return list;
}

json page_data(const report_content& content, const std::optional<laid_out_graph>& layout,
               const std::string& no_graph) {
    const network& net = *content.net;
    json data;
    data["title"] = content.title;
    data["parameters"] = content.parameters;
    data["undirected"] = net.undirected();
    data["start"] = 0;
    data["food"] = net.food();
    data["ants"] = content.ants;
    data["colony_nodes"] = content.colony_nodes;
    json names = json::array();  // for the drawing alone: a million names are megabytes
    for (int v = 0; layout && v < net.num(); ++v) {
        names.push_back(node_label(&net, v));
    }
    data["names"] = names;
    data["graph"] = layout.has_value();
    data["no_graph"] = no_graph;
    if (layout) {
        data["width"] = layout->width;
        data["height"] = layout->height;
        json nodes = json::array();
        for (const laid_out_graph::place& p : layout->nodes) {
            nodes.push_back({{"x", p.x}, {"y", p.y}, {"w", p.w}, {"h", p.h}});
        }
        data["nodes"] = nodes;
        json edges = json::array();
        const std::vector<drawn_edge>& drawn = content.run->edges();
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            edges.push_back({{"from", drawn[k].from},
                             {"to", drawn[k].to},
                             {"length", short_number(drawn[k].length)},
                             {"d", layout->edges[k]}});
        }
        data["edges"] = edges;
    }
    data["changes"] = changes_of(content);
    data["first_optimum"] = content.first_optimum ? json(*content.first_optimum) : json(nullptr);
    json curves = json::array();
    if (content.trials.empty()) {
        curves.push_back(curve_of(*content.run));
    }
    for (const frame_recorder* trial : content.trials) {
        curves.push_back(curve_of(*trial));
    }
    data["curves"] = curves;
    // The optimum's path before any change: the first frames' (the run's own without changes).
    const exact_path* first = content.first_exact != nullptr ? content.first_exact : content.exact;
    if (first != nullptr && content.exact != nullptr) {
        data["first_exact_nodes"] = first->found ? json(first->nodes) : json::array();
    }
    if (content.exact != nullptr && content.exact->found) {
        data["exact"] = {{"nodes", content.exact->nodes},
                         {"cost", std::isfinite(content.exact->cost) ? json(content.exact->cost)
                                                                     : json(nullptr)}};
    } else {
        data["exact"] = nullptr;
    }
    return data;
}

}  // namespace

bool write_html_report(const char* file, const report_content& content,
                       const std::optional<laid_out_graph>& layout, const std::string& no_graph) {
    // The document, and its frames spliced in as the last member.
    std::string data =
        page_data(content, layout, no_graph).dump(-1, ' ', false, json::error_handler_t::replace);
    data.pop_back();  // its closing brace
    data += ",\"frames\":" + frames_text(*content.run, layout.has_value()) + "}";
    std::string page = page_opening("colony: " + content.title);
    page += "<svg id=\"graph\" xmlns=\"http://www.w3.org/2000/svg\"></svg>\n";
    if (!layout) {
        page += "<p id=\"no-graph\">" + html_text(no_graph) + "</p>\n";
    }
    page +=
        "<div id=\"controls\"><button id=\"play\" type=\"button\">Play</button>"
        "<input id=\"frame\" type=\"range\" min=\"0\" max=\"0\" step=\"1\" value=\"0\">"
        "<span id=\"frame-label\"></span></div>\n"
        "<p class=\"legend\"><span class=\"best\">&#9644; best walk so far</span>"
        "<span class=\"answer\">&#9679;&#9679; the colony's path (its trails' answer, at the "
        "last frame)</span>"
        "<span class=\"exact\">&#9476; exact shortest path</span>";
    if (!content.changes.empty()) {
        page += "<span class=\"closed\">&#9476; closed by a change</span>";
    }
    page +=
        "<span>width: the pheromone of the moment shown</span></p>\n"
        "<h2>Convergence</h2>\n<div id=\"chart-box\"><canvas id=\"chart\"></canvas></div>\n"
        "<h2>What the trails learned</h2>\n<p class=\"explain\">The share of the nodes of a "
        "path where the strongest trail leads on along it: at 1 the pheromone alone retraces "
        "the path.</p>\n<div id=\"agreement-box\"><canvas id=\"agreement\"></canvas></div>\n"
        "<h2>The run</h2>\n<table id=\"summary\"></table>\n";
    page += page_closing("colony-data", data, assets::page_js, assets::page_js_size);
    return write_whole_file(file, page);
}

}  // namespace colony
