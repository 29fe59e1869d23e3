// The exact shortest path from node 0 to the food, by Boost.Graph on a
// compressed sparse row copy of the network's pairs it may use, as the
// reference the colony's answer is judged against.
#include <boost/graph/bellman_ford_shortest_paths.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/property_map/property_map.hpp>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "answers/answers.h"

namespace colony {

namespace {

struct arc {
    double length;
};

using csr_graph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, arc>;

// Ends Dijkstra's search once every node no farther from the food than node 0
// is settled: the walk from node 0 reads no other distance.
struct far_enough {};

class stop_beyond_start : public boost::default_dijkstra_visitor {
  public:
    // Boost copies its visitors: the state lives with the caller.
    stop_beyond_start(const std::vector<double>& to_go, bool& start_settled)
        : to_go_(&to_go), start_settled_(&start_settled) {}
    void examine_vertex(std::size_t v, const csr_graph&) const {
        if (*start_settled_ && (*to_go_)[v] > (*to_go_)[0]) {
            throw far_enough{};
        }
        *start_settled_ = *start_settled_ || v == 0;
    }

  private:
    const std::vector<double>* to_go_;
    bool* start_settled_;
};

// A stored pair the exact path may use.
bool usable(const network& net, int slot) {
    return net.exact_usable(slot);
}

}  // namespace

exact_path find_exact_path(const network& net) {
    exact_path result;
    const int food = net.food();
    if (!net.valid(0) || !net.valid(food)) {
        result.reason = "the food cannot be reached";
        return result;
    }
    const auto n = static_cast<std::size_t>(net.num());
    // The nodes reached from node 0.
    std::vector<char> from_start(n, 0);
    std::vector<int> queue{0};
    from_start[0] = 1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int at = queue[head];
        for (int s = net.pair_first(at); s < net.pair_first(at + 1); ++s) {
            const auto to = static_cast<std::size_t>(net.pair_to(s));
            if (from_start[to] == 0 && usable(net, s)) {
                from_start[to] = 1;
                queue.push_back(static_cast<int>(to));
            }
        }
    }
    if (from_start[static_cast<std::size_t>(food)] == 0) {
        result.reason = "the food cannot be reached";
        return result;
    }
    // The reversed ant edges among them: the distances to the food from every
    // node, so that the best next node from any node is the lowest one that
    // keeps to a shortest way. Only nodes reached from node 0 take part, so a
    // negative cycle elsewhere does not spoil the answer.
    std::vector<std::pair<std::size_t, std::size_t>> reversed;
    std::vector<arc> lengths;
    bool negative = false;
    for (int from = 0; from < net.num(); ++from) {
        for (int s = net.pair_first(from);
             from_start[static_cast<std::size_t>(from)] != 0 && s < net.pair_first(from + 1); ++s) {
            if (usable(net, s)) {
                const double length = net.pair_length(s);
                reversed.emplace_back(static_cast<std::size_t>(net.pair_to(s)),
                                      static_cast<std::size_t>(from));
                lengths.push_back({length});
                negative = negative || length < 0.0;
            }
        }
    }
    const csr_graph rg(boost::edges_are_unsorted_multi_pass, reversed.begin(), reversed.end(),
                       lengths.begin(), n);
    reversed = {};
    lengths = {};
    const double infinity = std::numeric_limits<double>::infinity();
    std::vector<double> to_go(n, infinity);
    const auto source = static_cast<std::size_t>(food);
    const auto weight = boost::get(&arc::length, rg);
    const auto distance =
        boost::make_iterator_property_map(to_go.begin(), boost::get(boost::vertex_index, rg));
    if (negative) {
        to_go[source] = 0.0;
        if (!boost::bellman_ford_shortest_paths(
                rg, static_cast<int>(n),
                boost::weight_map(weight).distance_map(distance).root_vertex(source).distance_inf(
                    infinity))) {
            result.reason = "a negative cycle can be reached";
            return result;
        }
    } else {
        boost::dijkstra_shortest_paths(
            rg, source, boost::weight_map(weight).distance_map(distance).distance_inf(infinity));
    }
    // From node 0, always the lowest next node that keeps to a shortest way:
    // the lexicographically smallest of the shortest paths. A node is not
    // visited twice; where a cycle of length 0 lets the walk come back, the
    // search backs up and tries the next node, within a budget of steps.
    const auto keeps_to_shortest = [&](int at, int s) {
        const auto sv = static_cast<std::size_t>(net.pair_to(s));
        return usable(net, s) && std::isfinite(to_go[sv]) &&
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

}  // namespace colony
