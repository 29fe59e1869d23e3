// Elitist Ant System (Dorigo): Ant System whose best walk so far deposits
// e / L_best on its edges after every iteration besides the ants' own
// 1 / L, e the elitist weight (the colony size m unless given). The trails
// start at (e + m) / (rho L_greedy).
#include "colony/colony.h"
#include "internal/walks.h"

namespace colony {

colony_outcome run_elitist(const run_context& run) {
    run_state& state = run.state;
    const run_parameters& params = run.params;
    variant_ground ground = ground_of(run);
    const network& net = ground.net;
    std::vector<double>& eta = ground.eta;
    double* const levels = ground.levels;
    lazy_levels trails(levels, net.edge_count(), params.rate, params.alpha);
    const int m = std::max(1, params.colony_size);
    const double e = params.elitist_weight.value_or(static_cast<double>(m));
    const auto start_trails = [&] {
        const double tau0 = (e + m) / (params.rate * greedy_length(net, params, eta));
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
    best_so_far best;
    return iterate(
        iteration_context{run, weight, own_streams{}, [](int, int) {}, deposit,
                          [&](const std::vector<complete_walk>& walks, const best_walk&) {
                              for (const complete_walk& w : walks) {
                                  deposit(w.slots, w.length);
                              }
                              best.offer(walks);
                              if (best.found && best.walk.length > 0.0) {
                                  deposits.add(state, best.walk.slots, best.walk.length, e, credit);
                              }
                              deposits.apply(trails, weight);
                          },
                          on_change(run, eta, &best, start_trails), &credit, &trails});
}

}  // namespace colony
