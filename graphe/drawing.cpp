// The drawing of the classic record: its lengths as the network's drawing.
#include <cstdio>
#include <new>

#include "graphe/graphe.h"
#include "output/output.h"

namespace colony {

bool create_graph_vis(graph g) {
    try {
        return create_graph_vis(g == nullptr ? network(0, 0, 0, {}) : network_from_graph(g));
    } catch (const std::bad_alloc&) {
        std::fputs("colony: not enough memory to draw the graph\n", stderr);
        return false;
    }
}

}  // namespace colony
