// What the trails learned: how much of a path their strongest edges hold.
#include <cstddef>
#include <optional>
#include <vector>

#include "answers/answers.h"

namespace colony {

// Scores what a run learned: the share of a path's steps that the strongest open edge would also
// take, and how many learned values equal the distances to the food. Both functions only read
// their inputs and leave an optional empty where there is nothing to divide by. run_once calls
// them once the colony has finished.
std::optional<double> trail_agreement(const run_state& state, const std::vector<int>& nodes) {
    if (nodes.size() < 2) {
        return std::nullopt;
    }
    const network& net = state.net();
    const double* levels = state.levels();
    std::size_t agreed = 0;
    for (std::size_t k = 0; k + 1 < nodes.size(); ++k) {
        const int v = nodes[k];
        int strongest = -1;  // the target of the strongest edge, -1 on a tie
        double highest = 0.0;
        bool any = false;
        for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
            if (net.edge_closed(s)) {
                continue;
            }
            // The first open edge is taken whatever its level, so a node's only edge counts even
            // at level 0.
            if (!any || levels[s] > highest) {
                strongest = net.edge_targets()[s];
                highest = levels[s];
            } else if (levels[s] == highest) {
                // highest stays, so a later edge can still win: levels 2, 2, 3 pick the third,
                // while 3, 3, 2 leave -1 and the step does not agree.
                strongest = -1;
            }
            any = true;
        }
        agreed += strongest >= 0 && strongest == nodes[k + 1] ? 1 : 0;
    }
    return static_cast<double>(agreed) / static_cast<double>(nodes.size() - 1);
}

learned_measure measure_learned(const std::vector<double>& values, const std::vector<char>& visited,
                                const std::vector<double>& distance) {
    learned_measure measure;
    if (values.empty() || values.size() != distance.size()) {
        return measure;
    }
    if (std::isfinite(distance[0]) && distance[0] > 0.0) {
        measure.anthill = values[0] / distance[0];
    }
    long long exact = 0;
    for (std::size_t v = 0; v < values.size(); ++v) {
        // A node past the end of visited counts as not visited.
        if (v < visited.size() && visited[v] != 0 && std::isfinite(distance[v])) {
            ++measure.visited;
            exact += values[v] == distance[v] ? 1 : 0;
        }
    }
    if (measure.visited > 0) {
        measure.exact_share = static_cast<double>(exact) / static_cast<double>(measure.visited);
    }
    return measure;
}

}  // namespace colony
