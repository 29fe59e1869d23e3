// The drawing: the lengths as the Graphviz description "test2.dot", rendered
// and shown through graphe/render.cpp.
#include <cctype>
#include <cstdio>

#include "graphe/graphe.h"
#include "graphe/output_file.h"
#include "graphe/render.h"

namespace colony {

namespace {

const char dot_file[] = "test2.dot";

}  // namespace

bool create_graph_vis(graph g) {
    remove_pictures(dot_file);  // an earlier picture no longer shows this description
    output_file out(dot_file);
    out.print("digraph Test {\n");
    for (int from = 0; g != nullptr && from < g->num; ++from) {
        const double* row = g->edges->data[from];
        for (int to = 0; to < g->num; ++to) {
            if (row[to] == 0.0) {
                continue;
            }
            char label[400];
            std::snprintf(label, sizeof label, "%f", row[to]);
            // "-inf" and "-nan" are neither numbers nor names for Graphviz.
            const bool quoted =
                label[0] == '-' && std::isdigit(static_cast<unsigned char>(label[1])) == 0;
            if (quoted) {
                out.print("%d->%d[penwidth=2, label= \"%s\"]\n", from, to, label);
            } else {
                out.print("%d->%d[penwidth=2, label= %s]\n", from, to, label);
            }
        }
    }
    out.print("}");
    return out.close();
}

bool display_graph_vis(const drawing_options& options) {
    return render_picture(dot_file, options);
}

}  // namespace colony
