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

// An ant's path stack as the scout's walk fills a path.
struct stack_path {
    stack* s;
    void push_back(int v) { stack_push(s, v); }
    bool empty() const { return stack_is_empty(*s); }
    int back() const { return s->data[s->top]; }
    std::size_t size() const { return static_cast<std::size_t>(s->top + 1); }
    int operator[](std::size_t k) const { return s->data[k]; }
};

}  // namespace

void shortest_path(graph g, frmi f, int noeud) {
    if (g == nullptr || f == nullptr || !valid_node(g, noeud)) {
        return;
    }
    stack_path path{f->path};
    scout_trace(
        path, f->distance, f->ttl, noeud, g->nourriture,
        [g](int v, int) { return strongest_reinforced(g, v); },
        [g](int from, int to) { return g->edges->data[from][to]; });
}

colony_path find_colony_path(graph g) {
    colony_path result;
    if (g == nullptr) {
        return result;
    }
    const ant_handle eclaireuse{create_fourmi(g->num)};
    if (eclaireuse == nullptr) {
        return result;
    }
    shortest_path(g, eclaireuse.get(), 0);
    const stack* path = eclaireuse->path;
    // The walk found a path when it ended on the food node.
    result.found = !stack_is_empty(*path) && path->data[path->top] == g->nourriture;
    if (result.found) {
        result.nodes.assign(path->data,
                            path->data + path->top + 1);  // may throw: the ant is released
        result.cost = eclaireuse->distance;
    }
    return result;
}

bool export_shortest_path(graph g1, const char* filename) {
    const colony_path path = find_colony_path(g1);
    print_colony_path(path);
    return write_colony_path(path, filename);
}

}  // namespace colony
