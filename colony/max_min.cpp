// MAX-MIN Ant System (Stuetzle and Hoos): only one walk deposits after each
// iteration, the iteration's best at first and the best so far more and more
// often; every level is kept within [tau_min, tau_max]; the trails start at
// tau_max and are set back to it when they have converged on the best walk
// and it has not improved for a while.
//
//   tau_max = 1 / (params.rate * L_best)
//   tau_min = tau_max / (2 n)
//
// with n the node count (at least 2): a walk may make up to n - 1 choices,
// each of which should keep a fair chance of leaving the trail. With p_best
// given, Stuetzle and Hoos's own bound:
//
//   tau_min = tau_max * (1 - p^(1/n)) / ((avg - 1) * p^(1/n))
//
// p the chance of building the best walk once the trails have converged and
// avg the mean out-degree (at least 2), kept below tau_max / 2. Taking the
// walk's own steps for n instead would leave a short walk's tau_min at
// tau_max, every trail equal. Before any walk, L_best is the greedy walk's length.
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "colony/colony.h"
#include "internal/walks.h"

namespace colony {

namespace {

// Whether the trails have converged on a walk: at each of its nodes one edge
// alone stands above the node's lowest level by 5 % of its span (the
// lambda-branching factor 1, lambda = 0.05).
bool converged(const network& net, const lazy_levels& levels, const complete_walk& walk) {
    for (std::size_t k = 0; k < walk.slots.size(); ++k) {
        const int u = walk.nodes[k];
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        for (int s = net.edge_first(u); s < net.edge_first(u + 1); ++s) {
            low = std::min(low, levels.level(s));
            high = std::max(high, levels.level(s));
        }
        const double cutoff = low + 0.05 * (high - low);
        int above = 0;
        for (int s = net.edge_first(u); s < net.edge_first(u + 1); ++s) {
            above += levels.level(s) >= cutoff ? 1 : 0;
        }
        if (above > 1) {
            return false;
        }
    }
    return true;
}

// An iteration's update of the levels: evaporation, the depositor's
// deposit, every level within [tau_min, tau_max].
class max_min_update {
  public:
    max_min_update(run_state& state, double* levels, std::size_t edges, double rate,
                   lazy_levels& trails, choice_weights& weight, walk_credit& credit)
        : state_(&state),
          levels_(levels),
          edges_(edges),
          keep_(1.0 - rate),
          trails_(&trails),
          weight_(&weight),
          credit_(&credit) {}

    // Every level at once, as the rule reads: needed when the bounds fell
    // (a first best walk longer than the greedy one, a change).
    void all(const complete_walk* depositor, double tau_min, double tau_max) {
        trails_->whole();
        for (std::size_t s = 0; s < edges_; ++s) {
            levels_[s] = keep_ * levels_[s];
        }
        if (depositor != nullptr) {
            credit_->share(depositor->slots, depositor->length, 1.0, [&](int s, double amount) {
                levels_[s] += amount;
                state_->mark_edge(s);
            });
        }
        weight_->refresh_each(
            [&](std::size_t s) { levels_[s] = std::min(tau_max, std::max(tau_min, levels_[s])); });
        trails_->filled();
        trails_->raise_floor(tau_min);
    }

    // The same on the depositor's edges alone: the others evaporate lazily,
    // and a level left alone falls to the floor tau_min, which has only
    // risen since.
    void lazily(const complete_walk* depositor, double tau_min, double tau_max) {
        deposited_.clear();
        if (depositor != nullptr) {
            credit_->share(depositor->slots, depositor->length, 1.0, [&](int s, double amount) {
                const double level = keep_ * trails_->level(s) + amount;
                deposited_.emplace_back(s, std::min(tau_max, std::max(tau_min, level)));
                state_->mark_edge(s);
            });
        }
        trails_->evaporate();
        trails_->raise_floor(tau_min);
        for (const auto& [s, level] : deposited_) {
            trails_->set(s, level);
            weight_->refresh(s);
        }
        if (trails_->worn() && trails_->whole()) {
            weight_->refresh();
        }
    }

  private:
    run_state* state_;
    double* levels_;
    std::size_t edges_;
    double keep_;
    lazy_levels* trails_;
    choice_weights* weight_;
    walk_credit* credit_;
    std::vector<std::pair<int, double>> deposited_;  // by slot, its new level
};

}  // namespace

colony_outcome run_max_min(const run_context& run) {
    run_state& state = run.state;
    const run_parameters& params = run.params;
    variant_ground ground = ground_of(run);
    const network& net = ground.net;
    std::vector<double>& eta = ground.eta;
    double* const levels = ground.levels;
    const std::size_t edges = net.edge_count();
    const double mean_degree =
        std::max(2.0, static_cast<double>(edges) / static_cast<double>(std::max(1, net.num())));
    const double n = std::max(2.0, static_cast<double>(net.num()));
    // tau_min / tau_max, the same for every L_best.
    const double spread = [&] {
        if (!params.p_best) {
            return 1.0 / (2.0 * n);
        }
        const double root = std::pow(*params.p_best, 1.0 / n);
        return std::min(0.5, (1.0 - root) / ((mean_degree - 1.0) * root));
    }();
    double tau_max = 0.0;
    double tau_min = 0.0;
    const auto bounds_for = [&](double length) {
        tau_max = 1.0 / (params.rate * length);
        tau_min = tau_max * spread;
    };
    bounds_for(greedy_length(net, params, eta));
    std::fill(levels, levels + edges, tau_max);
    lazy_levels trails(levels, edges, params.rate, params.alpha);
    double tau_max_before = tau_max;  // the bound the last update kept the levels below
    const int m = std::max(1, params.colony_size);
    const long long iterations = (static_cast<long long>(params.ants) + m - 1) / m;
    const long long stagnation = std::max<long long>(50, iterations / 10);
    long long iteration = 0;
    long long improved_at = 0;
    best_so_far best;
    walk_credit credit(net, params.deposit);
    choice_weights weight(levels, eta, params.alpha);
    max_min_update update{state, levels, edges, params.rate, trails, weight, credit};
    return iterate(iteration_context{
        run, weight, own_streams{}, [](int, int) {}, [](const std::vector<int>&, double) {},
        [&](const std::vector<complete_walk>& walks, const best_walk&) {
            ++iteration;
            const complete_walk* iteration_best = walks.empty() ? nullptr : &walks.front();
            if (best.offer(walks)) {
                improved_at = iteration;
                bounds_for(best.walk.length);
            }
            // Towards the best so far: every 5th iteration in the first
            // quarter, every 3rd in the second, every 2nd in the third, then always.
            const double share = static_cast<double>(iteration) / static_cast<double>(iterations);
            const long long every = share < 0.25 ? 5 : share < 0.5 ? 3 : share < 0.75 ? 2 : 1;
            const complete_walk* depositor =
                best.found && (iteration % every == 0 || iteration_best == nullptr)
                    ? &best.walk
                    : iteration_best;
            if (depositor != nullptr && !(depositor->length > 0.0)) {
                depositor = nullptr;
            }
            if (tau_max < tau_max_before) {
                update.all(depositor, tau_min, tau_max);
            } else {
                update.lazily(depositor, tau_min, tau_max);
            }
            tau_max_before = tau_max;
            // Stagnation: the trails have converged on the best walk and it
            // has not improved for a while; they start again.
            if (iteration - improved_at >= stagnation && best.found &&
                converged(net, trails, best.walk)) {
                std::fill(levels, levels + edges, tau_max);
                trails.filled();
                weight.refresh();
                improved_at = iteration;
            }
        },
        [&](bool restart) {
            heuristic_weights_into(net, params, bound_of(run), eta);
            remeasure(net, best, restart);
            if (best.found) {
                bounds_for(best.walk.length);
            } else if (restart) {
                bounds_for(greedy_length(net, params, eta));
            }
            if (restart) {
                std::fill(levels, levels + edges, tau_max);
                trails.filled();
                improved_at = iteration;
            }
        },
        &credit, &trails});
}

}  // namespace colony
