// The report's drawing: at the nodes' own positions where they have them, or
// laid out by Graphviz (a DOT description of the drawn edges, its -Tjson0
// positions, and each edge's spline as an SVG path).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

#include "replay/replay.h"

namespace colony {

namespace {

// A graph with positions is drawn at them, scaled into a box of about
// 60 points a node across (at least 400), y upwards as in the file.
std::vector<position> drawn_positions(const network& net) {
    std::vector<position> at;
    if (!net.placed() || net.num() == 0) {
        return at;
    }
    double x0 = net.place(0).x;
    double x1 = x0;
    double y0 = net.place(0).y;
    double y1 = y0;
    for (int v = 1; v < net.num(); ++v) {
        x0 = std::min(x0, net.place(v).x);
        x1 = std::max(x1, net.place(v).x);
        y0 = std::min(y0, net.place(v).y);
        y1 = std::max(y1, net.place(v).y);
    }
    const double span = std::max(x1 - x0, y1 - y0);
    const double box = std::max(400.0, 60.0 * std::sqrt(static_cast<double>(net.num())));
    const double scale = span > 0.0 ? box / span : 1.0;
    for (int v = 0; v < net.num(); ++v) {
        at.push_back({(net.place(v).x - x0) * scale, (net.place(v).y - y0) * scale});
    }
    return at;
}

std::string description_of(const network& net, const std::vector<drawn_edge>& edges) {
    std::string text = net.undirected() ? "graph G {\n" : "digraph G {\n";
    text += "graph [rankdir=LR];\n";
    text += "node [shape=ellipse, fontsize=12];\n";
    for (int v = 0; v < net.num(); ++v) {
        text += std::to_string(v) + " [label=" + dot_quoted(node_label(&net, v)) + "];\n";
    }
    const char* arc = net.undirected() ? " -- " : " -> ";
    for (std::size_t k = 0; k < edges.size(); ++k) {
        text += std::to_string(edges[k].from) + arc + std::to_string(edges[k].to) + " [id=e" +
                std::to_string(k) + "];\n";
    }
    return text + "}\n";
}

// The array `key` of a Graphviz document, read where it lies (json::value
// would copy it), or an empty one.
const nlohmann::json& member(const nlohmann::json& doc, const char* key) {
    static const nlohmann::json none = nlohmann::json::array();
    const auto it = doc.find(key);
    return it != doc.end() && it->is_array() ? *it : none;
}

// "x,y" as two numbers; false when it is not that.
bool point_of(const std::string& text, double& x, double& y) {
    return std::sscanf(text.c_str(), "%lf,%lf", &x, &y) == 2;
}

// A Graphviz edge position ("e,x,y s,x,y p1 p2 ... p3n+1") as an SVG path
// with y turned downwards: the Bezier pieces, then the line to the arrow's
// tip. Empty when the position cannot be read.
std::string svg_path(const std::string& pos, double height) {
    std::istringstream words(pos);
    std::string word;
    std::vector<std::pair<double, double>> points;
    std::optional<std::pair<double, double>> tip;
    std::optional<std::pair<double, double>> tail;
    while (words >> word) {
        double x = 0.0;
        double y = 0.0;
        const bool end = word.rfind("e,", 0) == 0;
        const bool start = word.rfind("s,", 0) == 0;
        if (!point_of(end || start ? word.substr(2) : word, x, y)) {
            return "";
        }
        if (end) {
            tip.emplace(x, height - y);
        } else if (start) {
            tail.emplace(x, height - y);
        } else {
            points.emplace_back(x, height - y);
        }
    }
    // A Bezier spline has 3n + 1 points.
    if (points.size() < 4 || (points.size() - 1) % 3 != 0) {
        return "";
    }
    char part[128];
    std::string d;
    const auto add = [&](const char* op, const std::pair<double, double>& p) {
        std::snprintf(part, sizeof part, "%s%.1f,%.1f", op, p.first, p.second);
        d += part;
    };
    if (tail) {
        add("M", *tail);
        add(" L", points[0]);
    } else {
        add("M", points[0]);
    }
    for (std::size_t k = 1; k + 2 < points.size(); k += 3) {
        add(" C", points[k]);
        add(" ", points[k + 1]);
        add(" ", points[k + 2]);
    }
    if (tip) {
        add(" L", *tip);
    }
    return d;
}

// A straight line from (x1, y1) to (x2, y2) as an SVG path.
std::string line_path(double x1, double y1, double x2, double y2) {
    char d[160];
    std::snprintf(d, sizeof d, "M%.1f,%.1f L%.1f,%.1f", x1, y1, x2, y2);
    return d;
}

// A graph with positions laid out at them, with no layout program: each node
// an ellipse of its label's size (at least Graphviz's 54 x 36 points), north
// up, each edge a straight line from the edge of one ellipse to the other's.
laid_out_graph placed_layout(const network& net, const std::vector<drawn_edge>& edges) {
    const std::vector<position> at = drawn_positions(net);
    const auto n = static_cast<std::size_t>(net.num());
    laid_out_graph g;
    g.nodes.resize(n);
    double margin = 0.0;
    double right = 0.0;
    double top = 0.0;
    for (std::size_t v = 0; v < n; ++v) {
        const double w = std::max(
            54.0, 7.0 * static_cast<double>(node_label(&net, static_cast<int>(v)).size()) + 18.0);
        g.nodes[v] = {at[v].x, at[v].y, w, 36.0};
        margin = std::max(margin, w / 2.0 + 4.0);
        right = std::max(right, at[v].x);
        top = std::max(top, at[v].y);
    }
    g.width = right + 2.0 * margin;
    g.height = top + 2.0 * margin;
    for (laid_out_graph::place& p : g.nodes) {
        p.x += margin;
        p.y = g.height - (p.y + margin);
    }
    g.edges.reserve(edges.size());
    for (const drawn_edge& e : edges) {
        const laid_out_graph::place& a = g.nodes[static_cast<std::size_t>(e.from)];
        const laid_out_graph::place& b = g.nodes[static_cast<std::size_t>(e.to)];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        // The share of the way from centre to centre inside each ellipse.
        const auto inside = [dx, dy](const laid_out_graph::place& p) {
            const double ex = dx / (p.w / 2.0);
            const double ey = dy / (p.h / 2.0);
            const double r = std::sqrt(ex * ex + ey * ey);
            return r > 0.0 ? 1.0 / r : 0.0;
        };
        double from = inside(a);
        double to = inside(b);
        if (from + to >= 1.0) {
            from = 0.0;  // the ellipses overlap: centre to centre
            to = 0.0;
        }
        g.edges.push_back(
            line_path(a.x + from * dx, a.y + from * dy, b.x - to * dx, b.y - to * dy));
    }
    return g;
}

}  // namespace

std::optional<laid_out_graph> lay_out(const network& net, const std::vector<drawn_edge>& edges,
                                      int seconds, std::string& why) {
    if (net.placed()) {
        return placed_layout(net, edges);
    }
    // Graphviz gives up on a name it cannot scan: said here, not in its words.
    for (int v = 0; v < net.num(); ++v) {
        const std::size_t bytes = dot_quoted(node_label(&net, v)).size();
        if (bytes >= graphviz_string_limit) {
            why = "a node's name of " + std::to_string(bytes - 2) +
                  " bytes is longer than Graphviz reads";
            return std::nullopt;
        }
    }
    const std::optional<std::string> text =
        graphviz_output(description_of(net, edges), edges.size(), "json0", seconds, why);
    if (!text) {
        return std::nullopt;
    }
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    laid_out_graph g;
    double x0 = 0.0;
    double y0 = 0.0;
    if (doc.is_discarded() || !doc.contains("bb") ||
        std::sscanf(doc["bb"].get<std::string>().c_str(), "%lf,%lf,%lf,%lf", &x0, &y0, &g.width,
                    &g.height) != 4) {
        why = "Graphviz gave no layout";
        return std::nullopt;
    }
    g.nodes.assign(static_cast<std::size_t>(net.num()), {0.0, 0.0, 54.0, 36.0});
    g.edges.assign(edges.size(), "");
    for (const nlohmann::json& object : member(doc, "objects")) {
        double x = 0.0;
        double y = 0.0;
        const std::string name = object.value("name", "");
        const int v = std::atoi(name.c_str());
        if (!net.valid(v) || name != std::to_string(v) ||
            !point_of(object.value("pos", ""), x, y)) {
            continue;
        }
        const double w = std::atof(object.value("width", "0.75").c_str()) * 72.0;
        const double h = std::atof(object.value("height", "0.5").c_str()) * 72.0;
        g.nodes[static_cast<std::size_t>(v)] = {x, g.height - y, w, h};
    }
    for (const nlohmann::json& edge : member(doc, "edges")) {
        const std::string id = edge.value("id", "");
        const std::size_t k = id.size() > 1 ? std::strtoul(id.c_str() + 1, nullptr, 10) : 0;
        if (id.empty() || id[0] != 'e' || k >= edges.size()) {
            continue;
        }
        g.edges[k] = svg_path(edge.value("pos", ""), g.height);
    }
    // An edge without a spline (sfdp draws none unless asked) is a straight line.
    for (std::size_t k = 0; k < edges.size(); ++k) {
        if (g.edges[k].empty()) {
            const auto& a = g.nodes[static_cast<std::size_t>(edges[k].from)];
            const auto& b = g.nodes[static_cast<std::size_t>(edges[k].to)];
            g.edges[k] = line_path(a.x, a.y, b.x, b.y);
        }
    }
    return g;
}

}  // namespace colony
