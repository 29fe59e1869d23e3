// Ant System (Dorigo, Maniezzo and Colorni): iterations of m ants choosing by
// tau^alpha * eta^beta; after each, evaporation on every edge and a deposit
// of 1 / L by every ant that reached the food, on the edges of its path,
// summed as the walks come.
#include "colony/colony.h"
#include "internal/walks.h"

namespace colony {

colony_outcome run_ant_system(run_state& state, const run_parameters& params,
                              const colony_progress& progress, std::optional<double> optimum,
                              const colony_watch* watch) {
    const network& net = state.net();
    std::vector<double> eta = heuristic_weights(net, params);
    double* levels = state.levels();
    // The usual start: m / L for the length L of a greedy walk.
    const auto start_trails = [&] {
        const double tau0 = std::max(1, params.colony_size) / greedy_length(net, params, eta);
        std::fill(levels, levels + net.edge_count(), tau0);
    };
    start_trails();
    choice_weights weight(levels, eta, params.alpha);
    summed_deposits deposits(net.edge_count());
    const auto deposit = [&](const std::vector<int>& slots, double length) {
        deposits.add(state, slots, 1.0 / length);
    };
    return iterate(iteration_context{{state, params, progress, optimum, watch},
                                     weight,
                                     proportional_choice(state),
                                     [](int, int) {},
                                     deposit,
                                     [&](const std::vector<complete_walk>& best, const best_walk&) {
                                         for (const complete_walk& w :
                                              best) {  // the iteration's best, shortened or not
                                             deposit(w.slots, w.length);
                                         }
                                         deposits.apply(levels, params.rate, weight);
                                     },
                                     on_change(net, params, eta, nullptr, start_trails)});
}

}  // namespace colony
