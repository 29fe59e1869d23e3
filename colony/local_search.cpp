// The local search of the variants: a walk shortened by its own shortcuts,
// and the shortest way within its corridor.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

#include "colony/colony.h"
#include "internal/walks.h"
#include "paths/paths.h"

namespace colony {

// Shortens a simple walk by its own shortcuts: wherever an edge (of
// positive length) leads from a node of the walk to a later one, and is
// shorter than the stretch of the walk it skips, the walk takes it. One pass
// goes from the start and, at each node, jumps along the shortcut that saves
// most; passes repeat until none saves anything. Only nodes already on the
// walk are used. `at` is a work area of V entries, all 0, left so (a node's
// place on the walk plus one while the pass runs).
void shorten(const network& net, std::vector<int>& nodes, std::vector<int>& slots,
             const zeroed_array<int>& at) {
    std::vector<double> before;  // the length of the walk up to each node
    for (bool changed = true; changed && nodes.size() > 2;) {
        changed = false;
        before.assign(nodes.size(), 0.0);
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            at[static_cast<std::size_t>(nodes[k])] = static_cast<int>(k) + 1;
            if (k > 0) {
                before[k] = before[k - 1] + net.edge_lengths()[slots[k - 1]];
            }
        }
        std::vector<int> new_nodes{nodes[0]};
        std::vector<int> new_slots;
        for (std::size_t i = 0; i + 1 < nodes.size();) {
            const int from = nodes[i];
            std::size_t jump = i + 1;
            int jump_slot = slots[i];
            double saving = 0.0;
            for (int s = net.edge_first(from); s < net.edge_first(from + 1); ++s) {
                const double length = net.edge_lengths()[s];
                const int j = at[static_cast<std::size_t>(net.edge_targets()[s])] - 1;
                if (j > static_cast<int>(i) + 1 && length > 0.0 && std::isfinite(length)) {
                    const double saved = before[static_cast<std::size_t>(j)] - before[i] - length;
                    if (saved > saving) {
                        saving = saved;
                        jump = static_cast<std::size_t>(j);
                        jump_slot = s;
                    }
                }
            }
            changed = changed || jump != i + 1;
            new_nodes.push_back(nodes[jump]);
            new_slots.push_back(jump_slot);
            i = jump;
        }
        for (const int v : nodes) {
            at[static_cast<std::size_t>(v)] = 0;
        }
        nodes.swap(new_nodes);
        slots.swap(new_slots);
    }
}

// The shortest way from node 0 to the food within the walk's corridor: its
// nodes (and those of `also`, another walk, when given) and the nodes up to
// corridor_width edges away from them. Replaces the walk when that is
// shorter. `in` is a work area of V entries, all 0, left so (a corridor
// node's place in it plus one while the search runs).
namespace {

// Whether an ant takes the edge: a positive, finite length.
bool usable_edge(const network& net, int s) {
    const double length = net.edge_lengths()[s];
    return length > 0.0 && std::isfinite(length);
}

// The corridor of the walk `nodes` (and of `also`): their nodes, then ring
// by ring up to corridor_width edges away while it stays within its cap,
// each marked in `in`.
std::vector<int> corridor_of(const network& net, const std::vector<int>& nodes,
                             const std::vector<int>* also, double share, std::vector<int>& in) {
    std::vector<int> corridor;
    const auto usable = [&net](int s) { return usable_edge(net, s); };
    std::vector<int> walks = nodes;
    if (also != nullptr) {
        walks.insert(walks.end(), also->begin(), also->end());
    }
    for (const int v : walks) {
        if (in[static_cast<std::size_t>(v)] == 0) {
            corridor.push_back(v);
            in[static_cast<std::size_t>(v)] = static_cast<int>(corridor.size());
        }
    }
    // Ring by ring, up to corridor_width edges away, while the corridor stays
    // within its cap: on a sparse graph the band around the walks, on a
    // dense one the first ring or two already hold most of the graph.
    std::size_t cap = corridor_cap_per_node * corridor.size();
    if (share < 1.0) {
        const double of_graph = share * static_cast<double>(net.num());
        cap = std::min(cap, corridor.size() + static_cast<std::size_t>(of_graph));
    }
    std::size_t ring = 0;
    for (int hop = 0; hop < corridor_width && corridor.size() < cap; ++hop) {
        const std::size_t end = corridor.size();
        for (; ring < end; ++ring) {
            const int v = corridor[ring];
            for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
                const int to = net.edge_targets()[s];
                if (share < 1.0 && corridor.size() >= cap) {
                    break;  // the share's cap holds within a ring too
                }
                if (usable(s) && in[static_cast<std::size_t>(to)] == 0 && net.reaches_food(to)) {
                    corridor.push_back(to);
                    in[static_cast<std::size_t>(to)] = static_cast<int>(corridor.size());
                }
            }
        }
    }
    return corridor;
}

}  // namespace

void corridor_shortest(const network& net, std::vector<int>& nodes, std::vector<int>& slots,
                       std::vector<int>& in, const std::vector<int>* also, double share,
                       colony_outcome::corridor_tally& tally) {
    const std::vector<int> corridor = corridor_of(net, nodes, also, share, in);
    // Dijkstra over the corridor, from node 0 (the walk's first node).
    const auto start = static_cast<std::size_t>(in[0] - 1);
    const way_within way = shortest_within(net, corridor, start, net.food(), in);
    for (const int v : corridor) {
        in[static_cast<std::size_t>(v)] = 0;
    }
    ++tally.searches;
    tally.settled += static_cast<double>(corridor.size());
    if (!way.found || !(way.length < path_length(net, nodes))) {
        return;
    }
    std::vector<int> new_slots = way.slots;
    std::vector<int> new_nodes{0};
    for (const int s : new_slots) {
        new_nodes.push_back(net.edge_targets()[s]);
    }
    nodes.swap(new_nodes);
    slots.swap(new_slots);
    ++tally.improved;
}

}  // namespace colony
