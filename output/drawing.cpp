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

// Writes the description; each(line) calls line(from, to, length) for every
// stored length, row by row in ascending target order.
template <class Each>
bool write_drawing(const Each& each) {
    remove_pictures(drawing_file_name);  // an earlier picture no longer shows this description
    output_file out(drawing_file_name);
    out.print("digraph Test {\n");
    each([&out](int from, int to, double length) {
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
            char label[400];
            std::snprintf(label, sizeof label, "%g", net.pair_length(s));
            out.print("%d%s%d[penwidth=2, label=%s]\n", from, net.undirected() ? "--" : "->", to,
                      dot_quoted(label).c_str());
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
                line(from, net.pair_to(s), net.pair_length(s));
            }
        }
    });
}

bool display_graph_vis(const drawing_options& options) {
    return render_picture(drawing_file_name, options);
}

}  // namespace colony
