// Rank-based Ant System (Bullnheimer, Hartl and Strauss): after every
// iteration only its w - 1 best walks deposit, the one of rank r (1 the
// shortest) (w - r) / L_r, and the best walk so far w / L_best, w the ranks
// (6 unless given). The trails start at w (w - 1) / (2 rho L_greedy).
#include <algorithm>

#include "colony/colony.h"
#include "internal/walks.h"

namespace colony {

colony_outcome run_rank_based(const run_context& run) {
    run_state& state = run.state;
    const run_parameters& params = run.params;
    variant_ground ground = ground_of(run);
    const network& net = ground.net;
    std::vector<double>& eta = ground.eta;
    double* const levels = ground.levels;
    lazy_levels trails(levels, net.edge_count(), params.rate, params.alpha);
    const int w = std::max(2, params.ranks);
    const auto start_trails = [&] {
        const double tau0 = 0.5 * w * (w - 1) / (params.rate * greedy_length(net, params, eta));
        std::fill(levels, levels + net.edge_count(), tau0);
        trails.filled();
    };
    start_trails();
    choice_weights weight(levels, eta, params.alpha);
    summed_deposits deposits(net.edge_count());
    walk_credit credit(net, params.deposit);
    // The iteration's walks after its best that may still rank, shortest
    // first (the first come first among equals): the first `held` of at most
    // w - 2, whose storage the next walks reuse.
    const auto ranked = static_cast<std::size_t>(w - 2);
    std::vector<complete_walk> runners_up(ranked, complete_walk{{}, {}, 0.0});
    std::size_t held = 0;
    const auto passed = [&](const std::vector<int>& slots, double length) {
        const auto first = runners_up.begin();
        const auto at =
            std::upper_bound(first, first + static_cast<std::ptrdiff_t>(held), length,
                             [](double l, const complete_walk& c) { return l < c.length; });
        if (static_cast<std::size_t>(at - first) >= ranked) {
            return;
        }
        held = std::min(ranked, held + 1);
        // The last held (or a free one) moves to the walk's place and takes it.
        std::rotate(at, first + static_cast<std::ptrdiff_t>(held) - 1,
                    first + static_cast<std::ptrdiff_t>(held));
        at->slots.assign(slots.begin(), slots.end());
        at->length = length;
    };
    best_so_far best;
    return iterate(iteration_context{
        run, weight, own_streams{}, [](int, int) {}, passed,
        [&](const std::vector<complete_walk>& walks, const best_walk&) {
            int rank = 1;
            for (const complete_walk& c : walks) {  // the iteration's best: rank 1
                deposits.add(state, c.slots, c.length, w - rank, credit);
                ++rank;
            }
            for (std::size_t k = 0; k < held; ++k) {
                deposits.add(state, runners_up[k].slots, runners_up[k].length, w - rank, credit);
                ++rank;
            }
            held = 0;
            best.offer(walks);
            if (best.found && best.walk.length > 0.0) {
                deposits.add(state, best.walk.slots, best.walk.length, w, credit);
            }
            deposits.apply(trails, weight);
        },
        on_change(run, eta, &best, start_trails), &credit, &trails});
}

}  // namespace colony
