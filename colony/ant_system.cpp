// Ant System (Dorigo, Maniezzo and Colorni): iterations of m ants choosing by
// tau^alpha * eta^beta; after each, evaporation on every edge and a deposit
// of 1 / L by every ant that reached the food, on the edges of its path,
// summed as the walks come.
#include "colony/colony.h"
#include "internal/walks.h"

namespace colony {

colony_outcome run_ant_system(const run_context& run) {
    run_state& state = run.state;
    const run_parameters& params = run.params;
    variant_ground ground = ground_of(run);
    const network& net = ground.net;
    std::vector<double>& eta = ground.eta;
    double* const levels = ground.levels;
    lazy_levels trails(levels, net.edge_count(), params.rate, params.alpha);
    // The usual start: m / L for the length L of a greedy walk.
    const auto start_trails = [&] {
        const double tau0 = std::max(1, params.colony_size) / greedy_length(net, params, eta);
        std::fill(levels, levels + net.edge_count(), tau0);
        trails.filled();
    };
    start_trails();
    choice_weights weight(levels, eta, params.alpha);
    summed_deposits deposits(net.edge_count());
    walk_credit credit(net, params.deposit);
    const auto deposit = [&](const std::vector<int>& slots, double length) {
        deposits.add(state, slots, length, 1.0, credit);
    };
    // The iteration's best walks deposit, shortened or not.
    const auto end_iteration = [&](const std::vector<complete_walk>& best, const best_walk&) {
        for (const complete_walk& w : best) {
            deposit(w.slots, w.length);
        }
        deposits.apply(trails, weight);
    };
    return iterate(iteration_context{run, weight, own_streams{}, [](int, int) {}, deposit,
                                     end_iteration, on_change(run, eta, nullptr, start_trails),
                                     &credit, &trails});
}

}  // namespace colony
