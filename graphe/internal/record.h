// What the classic record's sources share beyond graphe.h: the checks and
// the marks of the record.
#pragma once

#include <cstddef>
#include <limits>

#include "graphe/graphe.h"

namespace colony {

inline bool valid_node(graph g, int noeud) {
    return g != nullptr && noeud >= 0 && noeud < g->num;
}

// Makes room for the marks of reinforced pairs (all clear) unless the graph has
// them already. False when memory runs out.
bool make_reinforced_marks(graph g);

// The place of a pair among the graph's marks; both nodes must lie in the graph.
inline std::size_t pair_index(graph g, int from, int to) {
    return static_cast<std::size_t>(from) * static_cast<std::size_t>(g->num) +
           static_cast<std::size_t>(to);
}

// True when a successful walk updated the pair (never before a colony ran).
inline bool is_reinforced(graph g, int from, int to) {
    return !g->reinforced.empty() && g->reinforced[pair_index(g, from, to)];
}

}  // namespace colony
