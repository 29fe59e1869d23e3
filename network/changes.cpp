// A run's own copy of the network, changed between two walks: new lengths
// and closed edges, with the food's reach found again.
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
    if (closed_.empty()) {
        closed_.assign(edge_count(), 0);
    }
    const double infinity = std::numeric_limits<double>::infinity();
    for (const edge_change& c : changes) {
        const auto slot = static_cast<std::size_t>(c.slot);
        const double length = c.length.value_or(infinity);
        closed_[slot] = c.length ? 0 : 1;
        edge_inv_length_[slot] = c.length ? 1.0 / length : 0.0;
        if (shared_) {
            pair_length_[slot] = length;
            continue;
        }
        edge_length_[slot] = length;
        const int from = edge_source(c.slot);
        const int to = edge_to_[slot];
        const auto first = pair_to_.begin() + pair_first(from);
        const auto last = pair_to_.begin() + pair_first(from + 1);
        const auto it = std::lower_bound(first, last, to);
        pair_length_[static_cast<std::size_t>(it - pair_to_.begin())] = length;
    }
    find_food_reach();
}

}  // namespace colony
