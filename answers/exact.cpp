// The exact shortest path from node 0 to the food, along the distances to
// the food the paths layer finds, as the reference the colony's answer is
// judged against.
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "answers/answers.h"

namespace colony {

namespace {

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
    const std::optional<std::vector<double>> to_go = exact_distances_to_food(net, from_start);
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
