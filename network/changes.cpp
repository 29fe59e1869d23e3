// A copy of the network changed between two walks: new lengths and closed
// edges, with the food's reach found again; the arrays it changes become its
// own, the others stay shared with the network it was copied from.
#include <algorithm>
#include <limits>

#include "network/network.h"

namespace colony {

int network::edge_source(int slot) const {
    const int* first = edge_firsts();
    // The last node whose first slot is at most `slot`, among those with edges.
    const int* at = std::upper_bound(first, first + num_ + 1, slot);
    return static_cast<int>(at - first) - 1;
}

void network::change_edges(const std::vector<edge_change>& changes) {
    if (changes.empty()) {
        return;
    }
    // The arrays a change writes become this copy's own; the rest stay shared.
    std::vector<char>& closed = closed_.own();
    if (closed.empty()) {
        closed.assign(edge_count(), 0);
    }
    std::vector<double>& inv_length = edge_inv_length_.own();
    std::vector<double>& pair_length = pair_length_.own();
    std::vector<double>* edge_length = shared_ ? nullptr : &edge_length_.own();
    const double infinity = std::numeric_limits<double>::infinity();
    for (const edge_change& c : changes) {
        const auto slot = static_cast<std::size_t>(c.slot);
        const double length = c.length.value_or(infinity);
        closed[slot] = c.length ? 0 : 1;
        inv_length[slot] = c.length ? 1.0 / length : 0.0;
        if (shared_) {
            pair_length[slot] = length;
            continue;
        }
        (*edge_length)[slot] = length;
        const int from = edge_source(c.slot);
        const int to = edge_to_[slot];
        const auto first = pair_to_.begin() + pair_first(from);
        const auto last = pair_to_.begin() + pair_first(from + 1);
        const auto it = std::lower_bound(first, last, to);
        pair_length[static_cast<std::size_t>(it - pair_to_.begin())] = length;
    }
    closed_.keep();
    edge_inv_length_.keep();
    pair_length_.keep();
    if (!shared_) {
        edge_length_.keep();
    }
    find_food_reach();
}

bool said_with_the_one_before(const network& net, const std::vector<network::edge_change>& changes,
                              std::size_t c) {
    if (c == 0) {
        return false;
    }
    const int from = net.edge_source(changes[c].slot);
    const int to = net.edge_targets()[changes[c].slot];
    const int before = changes[c - 1].slot;
    return net.two_way(from, to) && net.edge_source(before) == to &&
           net.edge_targets()[before] == from && changes[c - 1].length == changes[c].length;
}

}  // namespace colony
