// The colony's edge lists: which nodes can reach the food, the edges that
// leave them, and the moves of their pheromone between the list and the matrix.
#include <algorithm>

#include "graphe/graphe.h"
#include "graphe/internal.h"
#include "graphe/roulette.h"

namespace colony {

// Searches backward from the food, so a node's flag is 1 when a chain of edges leads from it to
// the food. A food number outside the graph yields all zeros. An edge here is what has_edge
// counts: a length of 0.5 truncates to 0 and links nothing.
std::vector<char> nodes_reaching_food(graph g) {
    if (!valid_node(g, g->nourriture)) {
        return std::vector<char>(static_cast<std::size_t>(g->num), 0);
    }
    return reach(g, g->nourriture, false,
                 [g](int from, int to) { return has_edge(g, from, to) != 0; });
}

std::size_t count_edges(graph g, const std::vector<char>& nodes) {
    std::size_t count = 0;
    for (int v = 0; v < g->num; ++v) {
        for (int to = 0; nodes[static_cast<std::size_t>(v)] != 0 && to < g->num; ++to) {
            count += has_edge(g, v, to) != 0 ? 1 : 0;
        }
    }
    return count;
}

// Packs the edges of the marked nodes row by row: those of v sit in slots first[v] up to, but not
// including, first[v + 1]. With 2 edges at node 0, node 1 unmarked and 3 edges at node 2, first is
// 0, 2, 2, 5.
edge_list list_edges(graph g, const std::vector<char>& nodes, std::size_t count) {
    edge_list list;
    const auto n = static_cast<std::size_t>(g->num);
    list.first.assign(n + 1, 0);
    list.to.reserve(count);
    list.inv_length.reserve(count);
    list.length.reserve(count);
    for (int v = 0; v < g->num; ++v) {
        if (nodes[static_cast<std::size_t>(v)] != 0) {
            for (const out_edge e : row_edges(g, v)) {
                list.to.push_back(e.to);
                list.inv_length.push_back(e.inv_length);
                list.length.push_back(e.length);
            }
        }
        // Set for unmarked nodes as well, which gives them an empty range instead of a stale
        // bound.
        list.first[static_cast<std::size_t>(v) + 1] = static_cast<int>(list.to.size());
    }
    // load_levels writes by slot, so the array needs its full size first.
    list.level.assign(list.to.size(), 0.0);
    load_levels(list, g);
    return list;
}

namespace {

// Calls fn(slot, matrix entry of the pair) for every listed edge.
template <class Fn>
void for_each_level(const edge_list& list, graph g, Fn&& fn) {
    for (int v = 0; v < g->num; ++v) {
        double* row = g->pheromone->data[v];
        for (int k = list.first[static_cast<std::size_t>(v)];
             k < list.first[static_cast<std::size_t>(v) + 1]; ++k) {
            const auto slot = static_cast<std::size_t>(k);
            fn(slot, row[list.to[slot]]);
        }
    }
}

}  // namespace

void load_levels(edge_list& list, graph g) {
    for_each_level(list, g, [&](std::size_t slot, double& entry) { list.level[slot] = entry; });
    list.updated.assign(list.to.size(), 0);
}

// The reverse of load_levels: every listed level goes back to its matrix entry, then the slots
// flagged in `updated` are marked as reinforced in the record.
void store_levels(const edge_list& list, graph g) {
    for_each_level(list, g, [&](std::size_t slot, double& entry) { entry = list.level[slot]; });
    for (int v = 0; v < g->num; ++v) {
        for (int k = list.first[static_cast<std::size_t>(v)];
             k < list.first[static_cast<std::size_t>(v) + 1]; ++k) {
            const auto slot = static_cast<std::size_t>(k);
            if (list.updated[slot] != 0) {
                mark_reinforced(g, v, list.to[slot]);
            }
        }
    }
}

// One sixteenth of the matrices' size in bytes, but at least 8 MiB.
std::size_t edge_list_budget(int num) {
    const std::size_t matrices = static_cast<std::size_t>(matrices_units(num)) * 16;
    return std::max<std::size_t>(std::size_t{8} << 20, matrices / 16);
}

}  // namespace colony
