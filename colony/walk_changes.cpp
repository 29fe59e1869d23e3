// What the variants do when the network changes under them: the trails made
// even around a change, and the best walk so far measured again.
#include <algorithm>
#include <vector>

#include "colony/colony.h"
#include "internal/walks.h"

namespace colony {

// Adapts pheromone levels and the best walk to a network that must already hold its changes. One
// function collects the nodes within even_radius steps of a changed edge's ends and lifts each
// one's open edges to the highest level among them. The other drops the best walk or sums its
// length anew.
void even_trails_around(run_state& state, const std::vector<int>& slots) {
    const network& net = state.net();
    double* levels = state.levels();
    std::vector<int> near;
    std::vector<int> step(static_cast<std::size_t>(net.num()), -1);
    for (const int slot : slots) {
        for (const int v : {net.edge_source(slot), net.edge_targets()[slot]}) {
            if (step[static_cast<std::size_t>(v)] < 0) {
                step[static_cast<std::size_t>(v)] = 0;
                near.push_back(v);
            }
        }
    }
    // Indexed because the body appends to near, which may move its storage. Closed edges are
    // followed too.
    for (std::size_t k = 0; k < near.size(); ++k) {  // breadth first, to the radius
        const int v = near[k];
        const int at = step[static_cast<std::size_t>(v)];
        for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
            const int to = net.edge_targets()[s];
            if (at < even_radius && step[static_cast<std::size_t>(to)] < 0) {
                step[static_cast<std::size_t>(to)] = at + 1;
                near.push_back(to);
            }
        }
    }
    for (const int v : near) {
        double highest = 0.0;
        for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
            // Closed edges neither count nor change: open levels 0.2 and 0.7 beside a closed 0.9
            // become 0.7 and 0.7.
            highest = net.edge_closed(s) ? highest : std::max(highest, levels[s]);
        }
        for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
            if (!net.edge_closed(s)) {
                levels[s] = highest;
            }
        }
    }
}

void remeasure(const network& net, best_so_far& best, bool restart) {
    if (!best.found) {
        return;
    }
    const auto closed = [&net](int s) { return net.edge_closed(s); };
    // A walk over a closed edge cannot be repeated, so its length must not stay as the mark to
    // beat.
    if (restart || std::any_of(best.walk.slots.begin(), best.walk.slots.end(), closed)) {
        best = best_so_far{};
        return;
    }
    best.walk.length = slots_length(net, best.walk.slots);
}

}  // namespace colony
