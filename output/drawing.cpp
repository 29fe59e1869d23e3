// The drawing: the lengths as the Graphviz description "test2.dot", rendered
// and shown through render.cpp.
#include <cctype>
#include <cstdio>
#include <string>

#include "internal/render.h"
#include "output/output.h"
#include "sys/sys.h"

namespace colony {

namespace {

// The attributes of an edge that a change of the network closed.
constexpr const char* closed_edge = "[penwidth=2, label=\"closed\", style=dashed, color=grey]";

// Writes the description; each(line) calls line(from, to, length, closed)
// for every stored length, row by row in ascending target order.
template <class Each>
bool write_drawing(const Each& each) {
    remove_pictures(drawing_file_name);  // an earlier picture no longer shows this description
    output_file out(drawing_file_name);
    out.print("digraph Test {\n");
    each([&out](int from, int to, double length, bool closed) {
        if (closed) {
            out.print("%d->%d%s\n", from, to, closed_edge);
            return;
        }
        if (length == 0.0) {
            return;
        }
        char label[400];
        std::snprintf(label, sizeof label, "%f", length);
        // "-inf" and "-nan" are neither numbers nor names for Graphviz.
        const bool quoted =
            label[0] == '-' && std::isdigit(static_cast<unsigned char>(label[1])) == 0;
        if (quoted) {
            out.print("%d->%d[penwidth=2, label= \"%s\"]\n", from, to, label);
        } else {
            out.print("%d->%d[penwidth=2, label= %s]\n", from, to, label);
        }
    });
    out.print("}");
    return out.close();
}

// A named or undirected graph's drawing: its nodes labelled with their names,
// and an undirected graph's edges drawn once each, without arrows.
bool write_named_drawing(const network& net) {
    remove_pictures(drawing_file_name);
    output_file out(drawing_file_name);
    out.print(net.undirected() ? "graph Test {\n" : "digraph Test {\n");
    for (int v = 0; net.named() && v < net.num(); ++v) {
        out.print("%d [label=%s];\n", v, dot_quoted(net.name(v)).c_str());
    }
    for (int from = 0; from < net.num(); ++from) {
        for (int s = net.pair_first(from); s < net.pair_first(from + 1); ++s) {
            const int to = net.pair_to(s);
            if (net.undirected() && to < from && net.length(to, from) == net.pair_length(s)) {
                continue;  // drawn from the other end
            }
            const char* link = net.undirected() ? "--" : "->";
            const int slot = net.find_edge(from, to);
            if (slot >= 0 && net.edge_closed(slot)) {
                out.print("%d%s%d%s\n", from, link, to, closed_edge);
                continue;
            }
            char label[400];
            std::snprintf(label, sizeof label, "%g", net.pair_length(s));
            out.print("%d%s%d[penwidth=2, label=%s]\n", from, link, to, dot_quoted(label).c_str());
        }
    }
    out.print("}");
    return out.close();
}

}  // namespace

bool create_graph_vis(const network& net) {
    if (net.named() || net.undirected()) {
        return write_named_drawing(net);
    }
    return write_drawing([&net](auto&& line) {
        for (int from = 0; from < net.num(); ++from) {
            for (int s = net.pair_first(from); s < net.pair_first(from + 1); ++s) {
                const int slot = net.find_edge(from, net.pair_to(s));
                line(from, net.pair_to(s), net.pair_length(s), slot >= 0 && net.edge_closed(slot));
            }
        }
    });
}

bool display_graph_vis(const drawing_options& options) {
    return render_picture(drawing_file_name, options);
}

}  // namespace colony
