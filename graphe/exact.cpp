// The exact shortest path from node 0 to the food, by Boost.Graph, as the
// reference the colony's answer is judged against.
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/bellman_ford_shortest_paths.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <cmath>
#include <limits>
#include <vector>

#include "graphe/graphe.h"
#include "graphe/internal.h"

namespace colony {

namespace {

using weighted_graph =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                          boost::property<boost::edge_weight_t, double>>;

// A pair the exact path may use: an edge for the ants, with a finite length.
bool usable(graph g, int from, int to) {
    return has_edge(g, from, to) != 0 && std::isfinite(g->edges->data[from][to]);
}

// Bellman-Ford from `source`; false when a negative cycle can be reached.
bool bellman_ford(const weighted_graph& g, std::size_t source, std::vector<double>& distance) {
    const double infinity = std::numeric_limits<double>::infinity();
    distance[source] = 0.0;
    return boost::bellman_ford_shortest_paths(
        g, static_cast<int>(boost::num_vertices(g)),
        boost::distance_map(distance.data()).root_vertex(source).distance_inf(infinity));
}

}  // namespace

exact_path find_exact_path(graph g) {
    exact_path result;
    if (!valid_node(g, 0) || !valid_node(g, g->nourriture)) {
        result.reason = "the food cannot be reached";
        return result;
    }
    const int food = g->nourriture;
    // Only the nodes on some way from node 0 to the food matter, so a negative
    // cycle elsewhere does not spoil the answer.
    const auto linked = [g](int from, int to) { return usable(g, from, to); };
    const std::vector<char> from_start = reach(g, 0, true, linked);
    const std::vector<char> to_food = reach(g, food, false, linked);
    if (from_start[static_cast<std::size_t>(food)] == 0) {
        result.reason = "the food cannot be reached";
        return result;
    }
    const auto n = static_cast<std::size_t>(g->num);
    std::vector<char> on_way(n, 0);
    for (std::size_t v = 0; v < n; ++v) {
        on_way[v] = from_start[v] != 0 && to_food[v] != 0 ? 1 : 0;
    }
    // The distances to the food, on the reversed graph: the best next node from
    // any node is then the lowest one that keeps to a shortest way.
    weighted_graph reversed(n);
    bool negative = false;
    for (int from = 0; from < g->num; ++from) {
        for (int to = 0; on_way[static_cast<std::size_t>(from)] != 0 && to < g->num; ++to) {
            if (on_way[static_cast<std::size_t>(to)] != 0 && usable(g, from, to)) {
                const double length = g->edges->data[from][to];
                boost::add_edge(static_cast<std::size_t>(to), static_cast<std::size_t>(from),
                                length, reversed);
                negative = negative || length < 0.0;
            }
        }
    }
    const double infinity = std::numeric_limits<double>::infinity();
    std::vector<double> to_go(n, infinity);
    const auto source = static_cast<std::size_t>(food);
    if (negative) {
        if (!bellman_ford(reversed, source, to_go)) {
            result.reason = "a negative cycle can be reached";
            return result;
        }
    } else {
        boost::dijkstra_shortest_paths(reversed, source,
                                       boost::distance_map(to_go.data()).distance_inf(infinity));
    }
    // From node 0, always the lowest next node that keeps to a shortest way:
    // the lexicographically smallest of the shortest paths. A node is not
    // visited twice; where a cycle of length 0 lets the walk come back, the
    // search backs up and tries the next node, within a budget of steps.
    const auto keeps_to_shortest = [&](int at, int v) {
        const auto sv = static_cast<std::size_t>(v);
        return on_way[sv] != 0 && usable(g, at, v) &&
               g->edges->data[at][v] + to_go[sv] == to_go[static_cast<std::size_t>(at)];
    };
    std::vector<char> visited(n, 0);
    std::vector<int> next_to_try{0};
    result.nodes.push_back(0);
    visited[0] = 1;
    long long budget = 16 * static_cast<long long>(n) * static_cast<long long>(n) + 1000000;
    while (result.nodes.back() != food) {
        const int at = result.nodes.back();
        int next = -1;
        for (int v = next_to_try.back(); v < g->num && next < 0 && budget > 0; ++v, --budget) {
            if (visited[static_cast<std::size_t>(v)] == 0 && keeps_to_shortest(at, v)) {
                next = v;
            }
        }
        if (budget <= 0) {
            result.nodes.clear();
            result.reason = "cycles of length 0 make the search too long";
            return result;
        }
        if (next < 0) {  // only a cycle of length 0 led here: back up
            visited[static_cast<std::size_t>(at)] = 0;
            result.nodes.pop_back();
            next_to_try.pop_back();
            if (result.nodes.empty()) {
                result.reason = "the food cannot be reached";
                return result;
            }
            continue;
        }
        next_to_try.back() = next + 1;
        visited[static_cast<std::size_t>(next)] = 1;
        result.nodes.push_back(next);
        next_to_try.push_back(0);
    }
    result.found = true;
    result.cost = path_length(g, result.nodes);
    return result;
}

double path_length(graph g, const std::vector<int>& nodes) {
    double sum = 0.0;
    for (std::size_t k = 1; k < nodes.size(); ++k) {
        sum = sum + g->edges->data[nodes[k - 1]][nodes[k]];
    }
    return sum;
}

}  // namespace colony
