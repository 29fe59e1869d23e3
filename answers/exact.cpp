// The exact shortest path from node 0 to the food, by Boost.Graph on a
// compressed sparse row copy of the network's pairs it may use, as the
// reference the colony's answer is judged against.
#include <boost/graph/bellman_ford_shortest_paths.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/property_map/property_map.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "answers/answers.h"
#include "internal/csr.h"

namespace colony {

namespace {

// Ends Dijkstra's search once every node no farther from the food than node 0
// is settled: the walk from node 0 reads no other distance (a node still
// waiting holds a distance above node 0's, which no step of a shortest way
// from node 0 can match).
struct far_enough {};

class stop_beyond_start : public boost::default_dijkstra_visitor {
  public:
    // Boost copies its visitors: the state lives with the caller.
    stop_beyond_start(const std::vector<double>& to_go, bool& start_settled)
        : to_go_(&to_go), start_settled_(&start_settled) {}
    void examine_vertex(std::uint32_t v, const csr_graph&) const {
        if (*start_settled_ && (*to_go_)[v] > (*to_go_)[0]) {
            throw far_enough{};
        }
        *start_settled_ = *start_settled_ || v == 0;
    }

  private:
    const std::vector<double>* to_go_;
    bool* start_settled_;
};

// The distances to the food along the reversed pairs the exact path may
// use, from the nodes `from_start` marks (every node when it is empty):
// Dijkstra, or Bellman-Ford when a length is negative. Nothing when a
// negative cycle can be reached.
std::optional<std::vector<double>> distances_to_food(const network& net,
                                                     const std::vector<char>& from_start) {
    const auto n = static_cast<std::size_t>(net.num());
    // The reversed pairs, as the compressed graph takes them in place: their
    // sources, targets and lengths, with no copy of them made. They are laid
    // out by source already (a counting sort over the pairs' targets), so
    // that the graph's own ordering moves nothing.
    const auto taken = [&](int from, int s) {
        return (from_start.empty() || from_start[static_cast<std::size_t>(from)] != 0) &&
               net.exact_usable(s);
    };
    std::vector<std::uint32_t> first(n + 1, 0);
    for (int from = 0; from < net.num(); ++from) {
        for (int s = net.pair_first(from); s < net.pair_first(from + 1); ++s) {
            if (taken(from, s)) {
                ++first[static_cast<std::size_t>(net.pair_to(s)) + 1];
            }
        }
    }
    for (std::size_t v = 1; v <= n; ++v) {
        first[v] += first[v - 1];
    }
    std::vector<std::uint32_t> sources(first[n]);
    std::vector<std::uint32_t> targets(first[n]);
    std::vector<arc> lengths(first[n]);
    bool negative = false;
    for (int from = 0; from < net.num(); ++from) {
        for (int s = net.pair_first(from); s < net.pair_first(from + 1); ++s) {
            if (taken(from, s)) {
                const auto to = static_cast<std::size_t>(net.pair_to(s));
                const std::uint32_t at = first[to]++;
                sources[at] = static_cast<std::uint32_t>(to);
                targets[at] = static_cast<std::uint32_t>(from);
                lengths[at] = {net.pair_length(s)};
                negative = negative || net.pair_length(s) < 0.0;
            }
        }
    }
    first = std::vector<std::uint32_t>();  // its memory given back before the graph is built
    const csr_graph rg(boost::construct_inplace_from_sources_and_targets, sources, targets, lengths,
                       static_cast<std::uint32_t>(n));
    const double infinity = std::numeric_limits<double>::infinity();
    std::vector<double> to_go(n, infinity);
    const auto source = static_cast<std::uint32_t>(net.food());
    const auto weight = boost::get(&arc::length, rg);
    const auto distance =
        boost::make_iterator_property_map(to_go.begin(), boost::get(boost::vertex_index, rg));
    if (negative) {
        to_go[source] = 0.0;
        if (!boost::bellman_ford_shortest_paths(
                rg, static_cast<int>(n),
                boost::weight_map(weight).distance_map(distance).root_vertex(source).distance_inf(
                    infinity))) {
            return std::nullopt;
        }
    } else {
        bool start_settled = false;
        try {
            boost::dijkstra_shortest_paths(
                rg, source,
                boost::weight_map(weight).distance_map(distance).distance_inf(infinity).visitor(
                    stop_beyond_start(to_go, start_settled)));
        } catch (const far_enough&) {
        }
    }
    return to_go;
}

// From node 0, always the lowest next node that keeps to a shortest way: the
// lexicographically smallest of the shortest paths. A node is not visited
// twice; where a cycle of length 0 lets the walk come back, the search backs
// up and tries the next node, within a budget of steps.
exact_path smallest_shortest_path(const network& net, const std::vector<double>& to_go) {
    exact_path result;
    const int food = net.food();
    const auto n = static_cast<std::size_t>(net.num());
    const auto keeps_to_shortest = [&](int at, int s) {
        const auto sv = static_cast<std::size_t>(net.pair_to(s));
        return net.exact_usable(s) && std::isfinite(to_go[sv]) &&
               net.pair_length(s) + to_go[sv] == to_go[static_cast<std::size_t>(at)];
    };
    std::vector<char> visited(n, 0);
    std::vector<int> next_to_try{net.pair_first(0)};
    result.nodes.push_back(0);
    visited[0] = 1;
    long long budget =
        16 * (static_cast<long long>(n) + static_cast<long long>(net.pair_count())) + 1000000;
    while (result.nodes.back() != food) {
        const int at = result.nodes.back();
        int next = -1;
        int slot = next_to_try.back();
        for (; slot < net.pair_first(at + 1) && next < 0 && budget > 0; ++slot, --budget) {
            const int v = net.pair_to(slot);
            if (visited[static_cast<std::size_t>(v)] == 0 && keeps_to_shortest(at, slot)) {
                next = v;
            }
        }
        if (budget <= 0 && next < 0) {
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
        next_to_try.back() = slot;  // the slot after the one taken
        visited[static_cast<std::size_t>(next)] = 1;
        result.nodes.push_back(next);
        next_to_try.push_back(net.pair_first(next));
    }
    result.found = true;
    result.cost = path_length(net, result.nodes);
    if (!std::isfinite(result.cost)) {
        result.reason = "its length, added in path order, leaves the range of a double";
    }
    return result;
}

exact_path search(const network& net) {
    exact_path result;
    if (!net.valid(0) || !net.valid(net.food())) {
        result.reason = "the food cannot be reached";
        return result;
    }
    bool negative = false;
    for (std::size_t s = 0; s < net.pair_count() && !negative; ++s) {
        const int slot = static_cast<int>(s);
        negative = net.exact_usable(slot) && net.pair_length(slot) < 0.0;
    }
    // Bellman-Ford sees only the nodes reached from node 0, so that a negative
    // cycle elsewhere does not spoil the answer; Dijkstra needs no such search.
    std::vector<char> from_start;
    if (negative) {
        from_start = reached_from(net, 0, [&net](int slot) { return net.exact_usable(slot); });
        if (from_start[static_cast<std::size_t>(net.food())] == 0) {
            result.reason = "the food cannot be reached";
            return result;
        }
    }
    const std::optional<std::vector<double>> to_go = distances_to_food(net, from_start);
    if (!to_go) {
        result.reason = "a negative cycle can be reached";
        return result;
    }
    // Node 0 without a finite distance: the food cannot be reached, or a sum
    // left the range of a double on the way, which only the search tells apart.
    if (!negative && !std::isfinite((*to_go)[0])) {
        from_start = reached_from(net, 0, [&net](int slot) { return net.exact_usable(slot); });
        if (from_start[static_cast<std::size_t>(net.food())] == 0) {
            result.reason = "the food cannot be reached";
            return result;
        }
    }
    return smallest_shortest_path(net, *to_go);
}

}  // namespace

exact_path find_exact_path(const network& net) {
    try {
        return search(net);
    } catch (const std::bad_alloc&) {
        exact_path none;
        none.reason = "not enough memory";
        return none;
    }
}

std::optional<double> exact_path::optimum() const {
    if (found && std::isfinite(cost)) {
        return cost;
    }
    return std::nullopt;
}

}  // namespace colony
