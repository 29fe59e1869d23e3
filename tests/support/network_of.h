// A network made straight from its edges, for the tests of the layers below
// the classic record: the same network the record of those edges gives.
#pragma once

#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "network/network.h"

namespace colony::fixture {

struct edge_spec {
    int from;
    int to;
    double length;
};

// num nodes, the ants at node 0 and the food at `food`, the edges added in
// order: an edge given again takes the last length, and a length of +0 is
// no edge (as in the record's matrix).
inline network network_of(int num, int food, const std::vector<edge_spec>& edges) {
    std::map<std::pair<int, int>, double> given;
    for (const edge_spec& e : edges) {
        given[{e.from, e.to}] = e.length;
    }
    std::vector<network::pair_entry> pairs;
    for (const auto& [ends, length] : given) {
        if (length != 0.0 || std::signbit(length)) {
            pairs.push_back({ends.first, ends.second, length});
        }
    }
    return network(num, 0, food, std::move(pairs));
}

// Every node's distance to the food along the ant edges of positive length,
// by plain relaxation (Bellman and Ford's, without a queue): the yardstick
// of the bounds, learned or not.
inline std::vector<double> relaxed_distances(const network& net) {
    std::vector<double> d(static_cast<std::size_t>(net.num()),
                          std::numeric_limits<double>::infinity());
    d[static_cast<std::size_t>(net.food())] = 0.0;
    for (bool changed = true; changed;) {
        changed = false;
        for (int u = 0; u < net.num(); ++u) {
            for (int s = net.edge_first(u); s < net.edge_first(u + 1); ++s) {
                const double length = net.edge_lengths()[s];
                const double via = length + d[static_cast<std::size_t>(net.edge_targets()[s])];
                if (length > 0.0 && std::isfinite(length) && via < d[static_cast<std::size_t>(u)]) {
                    d[static_cast<std::size_t>(u)] = via;
                    changed = true;
                }
            }
        }
    }
    return d;
}

}  // namespace colony::fixture
