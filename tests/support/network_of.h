// A network made straight from its edges, for the tests of the layers below
// the classic record: the same network the record of those edges gives.
#pragma once

#include <cmath>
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

}  // namespace colony::fixture
