// Ant Colony System (Dorigo and Gambardella): the pseudo-random proportional
// rule (with probability q0 the best edge by tau^alpha * eta^beta, otherwise
// the roulette), a local update after every step, tau <- (1 - xi) tau +
// xi tau0, and after each iteration a global update by the best walk so far
// alone, tau <- (1 - rho) tau + rho / L_best. xi = 0.1 and tau0 = 1 / (n L)
// for the length L of a greedy walk and its n steps: a tour's n cities in
// the travelling salesman's ACS, a walk's steps here. Taking the node count
// for n instead leaves tau0 thousands of times below the best walk's trail
// on a large graph, and the colony follows that walk alone.
#include "colony/choice.h"
#include "colony/colony.h"
#include "internal/walks.h"

namespace colony {

namespace {

constexpr double xi = 0.1;

}  // namespace

colony_outcome run_colony_system(const run_context& run) {
    run_state& state = run.state;
    const run_parameters& params = run.params;
    variant_ground ground = ground_of(run);
    const network& net = ground.net;
    std::vector<double>& eta = ground.eta;
    double* const levels = ground.levels;
    double tau0 = 0.0;
    const auto start_trails = [&] {
        const greedy_result greedy = greedy_walk(net, params, eta);
        tau0 = 1.0 / (static_cast<double>(greedy.steps) * greedy.length);
        std::fill(levels, levels + net.edge_count(), tau0);
    };
    start_trails();
    best_so_far best;
    walk_credit credit(net, params.deposit);
    choice_weights weight(levels, eta, params.alpha);
    return iterate(iteration_context{
        run, weight,
        [&](int, std::span<const int> candidates, std::span<const double> prefix) {
            if (unit_draw(state) < params.q0) {  // exploitation: the best edge
                int best = candidates.front();
                for (const int s : candidates) {
                    best = weight(s) > weight(best) ? s : best;
                }
                return best;
            }
            return prefix_pick(candidates, prefix, unit_draw(state));
        },
        [&](int, int slot) {
            levels[slot] = (1.0 - xi) * levels[slot] + xi * tau0;
            weight.refresh(slot);
        },
        [](const std::vector<int>&, double) {},
        [&](const std::vector<complete_walk>& walks, const best_walk&) {
            best.offer(walks);
            if (best.found && best.walk.length > 0.0) {
                credit.share(best.walk.slots, best.walk.length, params.rate,
                             [&](int s, double amount) {
                                 levels[s] = (1.0 - params.rate) * levels[s] + amount;
                                 state.mark_edge(s);
                                 weight.refresh(s);
                             });
            }
        },
        on_change(run, eta, &best, start_trails), &credit});
}

}  // namespace colony
