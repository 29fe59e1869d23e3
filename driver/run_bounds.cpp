// The goal's bounds a run starts from: once for the network (under changes,
// with each changed edge at its shortest) and, where the run restarts or
// learns, each epoch's own.
#include <algorithm>
#include <cstdio>
#include <new>

#include "internal/run_bounds.h"

namespace colony {

bool find_bounds(const network& net, const run_changes* changes, const run_options& options,
                 run_parameters& params, std::optional<goal_bounds>& bounds,
                 std::vector<std::vector<double>>& epoch_bounds) {
    // With --bound-quality, more landmarks are added where the bound is weak.
    const int landmarks = options.landmarks.value_or(landmarks_for(net.num()));
    const double wanted = options.bound_quality;
    const int most = wanted > 0.0 ? std::max(landmarks, most_landmarks_for(net.num())) : landmarks;
    if ((method_info(params.how).settings & uses_heuristic) != 0 &&
        params.heuristic == heuristic_kind::goal) {
        try {
            // Under changes, the bounds hold for every epoch: each edge at its shortest.
            const int threads = options.threads();
            bounds = changes != nullptr ? find_goal_bounds(shortest_of_epochs(net, *changes),
                                                           landmarks, most, wanted, threads)
                                        : find_goal_bounds(net, landmarks, most, wanted, threads);
            // A fresh colony at each change starts from its epoch's own
            // bound, and learned values rise to it.
            if (changes != nullptr && (params.restart_on_change || learns(params))) {
                epoch_bounds = by_epoch(net, changes, [&](const network& epoch) {
                    return find_goal_bounds(epoch, landmarks, most, wanted, threads).to_food;
                });
                params.epoch_goal_bounds = epoch_bounds;
            }
        } catch (const std::bad_alloc&) {
            std::fputs("colony: not enough memory for the goal's bounds\n", stderr);
            return false;
        }
        params.goal_bound = bounds->to_food;
        if (std::all_of(bounds->to_food.begin(), bounds->to_food.end(),
                        [](double h) { return h == 0.0; }) &&
            net.valid(0) && net.food() != 0) {
            std::fputs(
                "colony: warning: the goal's bound is 0 at every node (no landmark or position "
                "tells of the distance to the food): --heuristic goal weighs moves by their "
                "length alone\n",
                stderr);
        }
    }
    return true;
}

}  // namespace colony
