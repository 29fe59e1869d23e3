// Shortest ways over a network's ant edges, every one by Boost.Graph on a
// compressed sparse row copy (internal/csr.h): the distances to the food an
// exact path walks along, the goal's lower bounds (the straight line and
// landmarks), each node's distance to the food, and the shortest way within
// a set of nodes (the local search's corridor). The layer below the colony:
// it knows the network alone.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "network/network.h"

namespace colony {

// ---- the exact path's distances: exact_distances.cpp ------------------------

// The distances to the food along the reversed pairs an exact path may use
// (network::exact_usable), from the nodes `from_start` marks (every node when
// it is empty): Dijkstra, stopped once every node no farther from the food
// than node 0 is settled, or Bellman-Ford when a length is negative. Nothing
// when a negative cycle can be reached.
std::optional<std::vector<double>> exact_distances_to_food(const network& net,
                                                           const std::vector<char>& from_start);

// ---- the shortest way within a set of nodes: within.cpp ---------------------

// The shortest way from nodes[first] to `goal` along the ant edges of
// positive, finite length between the given nodes alone (each given once;
// `place_of`, V entries, holds each one's place in `nodes` plus one, and 0
// for every other node):
// Dijkstra, settling nodes in the order of their distance and, between
// equals, of their place in `nodes`, an edge taken only where it is strictly
// shorter, and stopped at the goal. Its slots in order, and its length; not
// found where the goal cannot be reached within them.
struct way_within {
    bool found = false;
    double length = 0.0;
    std::vector<int> slots;
};
way_within shortest_within(const network& net, const std::vector<int>& nodes, std::size_t first,
                           int goal, const std::vector<int>& place_of);

// ---- lower bounds on the distance to the food: bounds.cpp --------------------

// A lower bound h(v) on every node's distance to the food along the ants'
// edges (positive, finite lengths), consistent: h(u) <= length(u, v) + h(v)
// on every such edge, and h(food) = 0. 0 where nothing bounds it.
inline constexpr int default_landmarks = 16;
// Beyond this many nodes the default is large_graph_landmarks: each landmark
// is two Dijkstras and two distances a node.
inline constexpr int large_graph_nodes = 200000;
inline constexpr int large_graph_landmarks = 8;
inline int landmarks_for(int nodes) {
    return nodes > large_graph_nodes ? large_graph_landmarks : default_landmarks;
}
// The landmarks a bound of a wanted quality may take at most.
inline int most_landmarks_for(int nodes) {
    return nodes > large_graph_nodes ? 2 * large_graph_landmarks : 64;
}

struct goal_bounds {
    std::vector<double> to_food;  // h, by node
    double scale = 0.0;           // with positions: the smallest length / straight line
    std::vector<int> landmarks;   // the landmarks chosen, in order
    // The bound at the anthill over its distance to the food, h(0) / d(0):
    // 1 for an exact bound; none without landmarks, or when node 0 is the
    // food or cannot reach it.
    std::optional<double> quality;
    double seconds = 0.0;   // the wall time it took
    std::size_t bytes = 0;  // the memory it took at most, beyond the network
};

// The largest of two consistent bounds, itself one: where the nodes have
// positions, the straight line to the food times the smallest ratio of an
// edge's length to its straight line; and with `landmarks` above 0, ALT's:
// that many landmarks by farthest-point selection (the first the node
// farthest from the food, each next the farthest from those before), one
// Dijkstra from each forwards and one backwards, and the largest of
// d(L, food) - d(L, v) and d(v, L) - d(food, L) over them. Beyond
// `landmarks`, more are added up to `most` while the quality at the anthill
// is below `wanted` (the distance d(0) from one more Dijkstra, or from the
// first where the graph is undirected). The backward searches run beside the
// forward ones on up to `threads` threads; the bounds are the same on any.
goal_bounds find_goal_bounds(const network& net, int landmarks, int most = 0, double wanted = 0.0,
                             int threads = 1);

// Every node's distance to the food along the ants' edges (positive, finite
// lengths), infinity where it cannot reach it (bounds.cpp).
std::vector<double> distances_to_food(const network& net);

}  // namespace colony
