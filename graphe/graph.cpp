// The classic record: creation, release, the edge test, edge insertion, and
// the moves between the record and the network.
#include <cmath>
#include <new>

#include "graphe/graphe.h"
#include "internal/record.h"

namespace colony {

// Lengths start at 0.0, which means no edge, and pheromone at 1.0. The two end nodes are stored
// unchecked; code that uses them tests them with valid_node.
graph create_graph(int num, int fourmiliere, int nourriture) {
    graph g = new (std::nothrow) _graph{};
    if (g == nullptr) {
        return nullptr;
    }
    g->num = num;
    g->edges = matrix_create(num, num, 0.0);
    g->pheromone = g->edges != nullptr ? matrix_create(num, num, 1.0) : nullptr;
    if (g->pheromone == nullptr) {
        // Also releases a record that has only one of its matrices.
        destroy_graph(g);
        return nullptr;
    }
    g->foumiliere = fourmiliere;
    g->nourriture = nourriture;
    return g;
}

void destroy_graph(graph g) {
    if (g == nullptr) {
        return;
    }
    matrix_destroy(g->edges);
    matrix_destroy(g->pheromone);
    delete g;
}

// Gives the length truncated toward zero, so callers compare with 0 only: 2.9 gives 2, -3.5 gives
// -3, and 0.7 gives 0, which is no edge.
int has_edge(graph g, int from_node, int to_node) {
    if (!valid_node(g, from_node) || !valid_node(g, to_node)) {
        return 0;
    }
    const double length = g->edges->data[from_node][to_node];
    if (!fits_int(length)) {  // NaN, infinities and huge lengths are edges
        return 1;
    }
    return static_cast<int>(length);
}

// The first edge of a pair stays: 4 and then 7 leaves 4. An entry of 0.5 is no edge to has_edge,
// so a later 7 replaces it.
void add_edge(graph g, int from_node, int to_node, double distance) {
    if (!valid_node(g, from_node) || !valid_node(g, to_node) ||
        has_edge(g, from_node, to_node) != 0) {
        return;
    }
    g->edges->data[from_node][to_node] = distance;
}

network network_from_graph(graph g) {
    if (g == nullptr) {
        return network();
    }
    std::vector<network::pair_entry> pairs;
    for (int from = 0; from < g->num; ++from) {
        const double* row = g->edges->data[from];
        for (int to = 0; to < g->num; ++to) {
            // Tests the stored value, not has_edge, so lengths such as 0.5 go along. signbit also
            // keeps a written -0.0, which equals 0.0.
            if (row[to] != 0.0 || std::signbit(row[to])) {
                pairs.push_back({from, to, row[to]});
            }
        }
    }
    return network(g->num, g->foumiliere, g->nourriture, std::move(pairs));
}

// Returns null when the record cannot be allocated; the loop tests for that.
graph graph_from_network(const network& net) {
    graph g = create_graph(net.num(), net.anthill(), net.food());
    for (int from = 0; g != nullptr && from < net.num(); ++from) {
        for (int s = net.pair_first(from); s < net.pair_first(from + 1); ++s) {
            g->edges->data[from][net.pair_to(s)] = net.pair_length(s);
        }
    }
    return g;
}

// The marks take one entry per pair of nodes, so they are made at first need. False means there
// was no memory for them.
bool make_reinforced_marks(graph g) {
    if (!g->reinforced.empty()) {
        return true;
    }
    try {
        const auto n = static_cast<std::size_t>(g->num);
        g->reinforced.assign(n * n, false);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Without memory for the marks, the call does nothing.
void mark_reinforced(graph g, int from, int to) {
    if (valid_node(g, from) && valid_node(g, to) && make_reinforced_marks(g)) {
        g->reinforced[pair_index(g, from, to)] = true;
    }
}

}  // namespace colony
