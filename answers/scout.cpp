// The colony's path as the report gives it: the scout's greedy walk along the
// strongest reinforced pheromone of a run, or a variant's best walk.
#include <utility>
#include <vector>

#include "answers/answers.h"

namespace colony {

namespace {

// The same over a run's marked pairs of the node, in ascending target order:
// the pair back to node 0 (where it is no ant edge), then the ant edges. In an
// undirected graph the edge back to `from` is passed over where the node has
// another; an edge a change closed is passed over.
int strongest_reinforced(const run_state& state, int noeud, int from) {
    const network& net = state.net();
    const int back =
        net.undirected() && from >= 0 && net.edge_first(noeud + 1) - net.edge_first(noeud) > 1
            ? net.find_edge(noeud, from)
            : -1;
    double bigger = 0.0;
    int index = 0;
    if (state.to_start_marked(noeud) && state.to_start_level(noeud) > bigger) {
        bigger = state.to_start_level(noeud);
    }
    const double* levels = state.levels();
    for (int s = net.edge_first(noeud); s < net.edge_first(noeud + 1); ++s) {
        if (s != back && levels[s] > bigger && state.edge_marked(s) && !net.edge_closed(s)) {
            bigger = levels[s];
            index = net.edge_targets()[s];
        }
    }
    return index;
}

}  // namespace

colony_path find_colony_path(const run_state& state) {
    const network& net = state.net();
    if (!net.valid(0)) {
        return {};
    }
    // The scout walks at most one step a node, as its ttl allows.
    std::vector<int> nodes;
    nodes.reserve(static_cast<std::size_t>(net.num()));
    int distance = 0;
    int ttl = net.num();
    scout_trace(
        nodes, distance, ttl, 0, net.food(),
        [&](int v, int from) { return strongest_reinforced(state, v, from); },
        [&](int from, int to) { return net.length(from, to); });
    colony_path result;
    // The walk found a path when it ended on the food node.
    result.found = !nodes.empty() && nodes.back() == net.food();
    if (result.found) {
        result.nodes = std::move(nodes);
        result.cost = distance;
    }
    return result;
}

colony_path walk_as_path(const network& net, const best_walk& walk) {
    colony_path path;
    if (!walk.found) {
        return path;
    }
    path.found = true;
    path.nodes = walk.nodes;
    // As the scout's cost: added from the last move back, truncated each time.
    for (std::size_t k = walk.nodes.size(); k-- > 1;) {
        path.cost = saturate_to_int(static_cast<double>(path.cost) +
                                    net.length(walk.nodes[k - 1], walk.nodes[k]));
    }
    return path;
}

}  // namespace colony
