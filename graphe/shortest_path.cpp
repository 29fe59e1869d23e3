// The colony's path on the classic record: the scout's walk along the strongest
// reinforced pheromone of the record's rows, and its report.
#include <cstdio>

#include "graphe/graphe.h"
#include "internal/record.h"
#include "output/output.h"

namespace colony {

namespace {

// The column of the highest pheromone entry of the record's row that a
// successful walk updated; 0 when none is positive.
int strongest_reinforced(graph g, int noeud) {
    const double* row = g->pheromone->data[noeud];
    if (g->reinforced.empty()) {
        return 0;  // no colony ran: nothing was reinforced
    }
    const std::size_t base = pair_index(g, noeud, 0);
    double bigger = 0.0;
    int index = 0;
    for (int i = 0; i < g->num; ++i) {
        if (row[i] > bigger && g->reinforced[base + static_cast<std::size_t>(i)]) {
            bigger = row[i];
            index = i;
        }
    }
    return index;
}

}  // namespace

void shortest_path(graph g, frmi f, int noeud) {
    if (g == nullptr || f == nullptr || !valid_node(g, noeud)) {
        return;
    }
    scout_trace(
        f, noeud, g->nourriture, [g](int v, int) { return strongest_reinforced(g, v); },
        [g](int from, int to) { return g->edges->data[from][to]; });
}

colony_path find_colony_path(graph g) {
    if (g == nullptr) {
        return {};
    }
    return scout(g->num, g->nourriture, [g](frmi f) { shortest_path(g, f, 0); });
}

bool export_shortest_path(graph g1, const char* filename) {
    const colony_path path = find_colony_path(g1);
    print_colony_path(path);
    return write_colony_path(path, filename);
}

}  // namespace colony
