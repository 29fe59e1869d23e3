// What the graph module's sources share beyond its public header, and what its
// tests and benchmarks reach: bounds checks, the edge lists and the colony run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "graphe/graphe.h"

namespace colony {

// True when v, truncated toward zero, lies within the int range, so that
// converting it is defined. False for NaN.
inline bool fits_int(double v) {
    using limits = std::numeric_limits<int>;
    return v > static_cast<double>(limits::min()) - 1.0 &&
           v < static_cast<double>(limits::max()) + 1.0;
}

inline bool valid_node(graph g, int noeud) {
    return g != nullptr && noeud >= 0 && noeud < g->num;
}

// Marks the nodes reached from `start` along the pairs linked(from, to)
// accepts, forwards (start -> ...) or backwards (... -> start). The search
// ends early once the node `stop` is marked (-1: never). Throws std::bad_alloc
// when memory runs out.
template <class Linked>
std::vector<char> reach(graph g, int start, bool forward, Linked&& linked, int stop = -1) {
    std::vector<char> seen(static_cast<std::size_t>(g->num), 0);
    std::vector<int> queue{start};
    seen[static_cast<std::size_t>(start)] = 1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        if (stop >= 0 && seen[static_cast<std::size_t>(stop)] != 0) {
            break;
        }
        const int at = queue[head];
        for (int other = 0; other < g->num; ++other) {
            if (seen[static_cast<std::size_t>(other)] == 0 &&
                (forward ? linked(at, other) : linked(other, at))) {
                seen[static_cast<std::size_t>(other)] = 1;
                queue.push_back(other);
            }
        }
    }
    return seen;
}

// Memory the two matrices of a graph of num nodes take, rows of doubles and a
// row array each, in units of 16 bytes so that no product overflows.
std::uint64_t matrices_units(int num);

// Makes room for the marks of reinforced pairs (all clear) unless the graph has
// them already. False when memory runs out.
bool make_reinforced_marks(graph g);

// Marks the pair as updated by a successful walk, as a colony run does.
void mark_reinforced(graph g, int from, int to);

// The place of a pair among the graph's marks; both nodes must lie in the graph.
inline std::size_t pair_index(graph g, int from, int to) {
    return static_cast<std::size_t>(from) * static_cast<std::size_t>(g->num) +
           static_cast<std::size_t>(to);
}

// True when a successful walk updated the pair (never before a colony ran).
inline bool is_reinforced(graph g, int from, int to) {
    return !g->reinforced.empty() && g->reinforced[pair_index(g, from, to)];
}

// ---- edge lists: edge_list.cpp ----------------------------------------------

// The edges that leave each listed node, as has_edge accepts them, in
// increasing target order, each with its length, 1.0 / length and pheromone
// level. The lengths never change, so the colony lists them once and a choice
// costs the node's out-degree instead of a whole row. Node v's edges are the
// slots first[v] .. first[v + 1] - 1.
//
// While a colony runs, the list is the one home of its edges' pheromone:
// load_levels takes it from the matrix, store_levels puts it back, and in
// between the matrix entries of listed edges are not read or written.

struct _edge_list {
    std::vector<int> first;
    std::vector<int> to;
    std::vector<double> inv_length;
    std::vector<double> length;
    std::vector<double> level;
    std::vector<char> updated;  // set when a successful walk updates the slot's level
};
typedef struct _edge_list edge_list;

// The memory a list of `count` edges takes, beside its first[] array.
constexpr std::size_t edge_list_bytes(std::size_t count) {
    return count * (sizeof(int) + 3 * sizeof(double) + sizeof(char));
}

// The number of edges that leave the nodes marked non-zero in `nodes`.
std::size_t count_edges(graph g, const std::vector<char>& nodes);

// Lists the `count` edges (as count_edges gives them) of every node marked
// non-zero in `nodes`, of g->num entries, with their levels loaded. Throws
// std::bad_alloc when memory runs out.
edge_list list_edges(graph g, const std::vector<char>& nodes, std::size_t count);

// Copies the listed edges' pheromone from the matrix into the list, and back;
// store_levels also marks the pairs of the updated slots as reinforced.
void load_levels(edge_list& list, graph g);
void store_levels(const edge_list& list, graph g);

// The nodes from which the food can be reached along pairs has_edge accepts.
std::vector<char> nodes_reaching_food(graph g);

// The choice rule of path_choice_for_draw, over a listed node's edges.
int edge_list_choice_for_draw(graph g, const edge_list& edges, int noeud, double draw);

// ---- the colony run: colony.cpp ---------------------------------------------

// How the colony finds the edges of a node: from its list (unless the list
// would take more memory than edge_list_budget), or by scanning its row.
enum class choice_rule { automatic, edge_list, full_row };

// The most memory the automatic rule gives an edge list: 8 MiB, or a
// sixteenth of the two matrices when that is more.
std::size_t edge_list_budget(int num);

// True when a list of `count` edges stays within the budget of a graph of num nodes.
inline bool edge_list_fits(std::size_t count, int num) {
    return edge_list_bytes(count) <= edge_list_budget(num);
}

// How a colony run goes beyond launch_colonization's arguments.
struct colony_run_options {
    choice_rule rule = choice_rule::automatic;
    long long* steps = nullptr;  // the steps taken are added here when not null
    colony_progress progress = nullptr;
    random_source* random = nullptr;  // null: the program's generator
};

// launch_colonization as `how` says.
int run_colony(graph g, int nb_fourmi, double rho, const colony_run_options& how);

}  // namespace colony
