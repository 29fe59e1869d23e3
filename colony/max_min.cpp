// MAX-MIN Ant System (Stuetzle and Hoos): only one walk deposits after each
// iteration, the iteration's best at first and the best so far more and more
// often; every level is kept within [tau_min, tau_max]; the trails start at
// tau_max and are set back to it when the best walk has not improved for a
// while.
//
//   tau_max = 1 / (params.rate * L_best)
//   tau_min = tau_max * (1 - p^(1/n)) / ((avg - 1) * p^(1/n))
//
// with p = 0.05 (the chance of building the best walk once the trails have
// converged), n the steps of the best walk (at least 2) and avg the mean out
// degree (at least 2). Before any walk, L_best is the greedy walk's length.
#include <cmath>

#include "colony/colony.h"
#include "internal/walks.h"

namespace colony {

colony_outcome run_max_min(run_state& state, const run_parameters& params,
                           const colony_progress& progress, std::optional<double> optimum,
                           const colony_watch* watch) {
    const network& net = state.net();
    const std::vector<double> eta = heuristic_weights(net, params.beta);
    double* levels = state.levels();
    const std::size_t edges = net.edge_count();
    const double mean_degree =
        std::max(2.0, static_cast<double>(edges) / static_cast<double>(std::max(1, net.num())));
    double tau_max = 1.0 / (params.rate * greedy_length(net));
    double tau_min = 0.0;
    const auto bounds_for = [&](double length, std::size_t steps) {
        tau_max = 1.0 / (params.rate * length);
        const double n = static_cast<double>(std::max<std::size_t>(2, steps));
        const double root = std::pow(0.05, 1.0 / n);
        tau_min = std::min(tau_max, tau_max * (1.0 - root) / ((mean_degree - 1.0) * root));
    };
    bounds_for(1.0 / (params.rate * tau_max), 2);
    std::fill(levels, levels + edges, tau_max);
    const int m = std::max(1, params.colony_size);
    const long long iterations = (static_cast<long long>(params.ants) + m - 1) / m;
    const long long stagnation = std::max<long long>(25, iterations / 10);
    long long iteration = 0;
    long long improved_at = 0;
    complete_walk best_so_far{{}, {}, 0.0};
    bool have_best = false;
    const edge_weight weight{levels, eta.data(), params.alpha};
    return iterate(
        state, params, progress, optimum, watch, proportional_choice(state, weight),
        [](int, int) {}, [](const std::vector<int>&, double) {},
        [&](const std::vector<complete_walk>& walks, const best_walk&) {
            ++iteration;
            const complete_walk* iteration_best = nullptr;
            for (const complete_walk& w : walks) {
                if (iteration_best == nullptr || w.length < iteration_best->length) {
                    iteration_best = &w;
                }
            }
            if (iteration_best != nullptr &&
                (!have_best || iteration_best->length < best_so_far.length)) {
                best_so_far = *iteration_best;
                have_best = true;
                improved_at = iteration;
                bounds_for(best_so_far.length, best_so_far.slots.size());
            }
            evaporate(levels, edges, params.rate);
            // Towards the best so far: every 5th iteration in the first
            // quarter, every 3rd in the second, every 2nd in the third, then always.
            const double share = static_cast<double>(iteration) / static_cast<double>(iterations);
            const long long every = share < 0.25 ? 5 : share < 0.5 ? 3 : share < 0.75 ? 2 : 1;
            const complete_walk* depositor =
                have_best && (iteration % every == 0 || iteration_best == nullptr) ? &best_so_far
                                                                                   : iteration_best;
            if (depositor != nullptr && depositor->length > 0.0) {
                for (const int s : depositor->slots) {
                    levels[s] += 1.0 / depositor->length;
                    state.mark_edge(s);
                }
            }
            for (std::size_t s = 0; s < edges; ++s) {
                levels[s] = std::min(tau_max, std::max(tau_min, levels[s]));
            }
            if (iteration - improved_at >= stagnation) {  // stagnation: start the trails again
                std::fill(levels, levels + edges, tau_max);
                improved_at = iteration;
            }
        });
}

}  // namespace colony
