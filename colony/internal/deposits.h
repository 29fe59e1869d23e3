// The variants' trails as their walks feed them: how a walk's deposit is
// shared among its edges, the deposits of an iteration summed, and the
// choice weights kept as the levels change.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "colony/colony.h"
#include "internal/walker.h"

namespace colony {

// How a walk's deposit is shared among its edges (deposit_kind), with what
// the rest rule learns from every complete walk: the shortest way to each
// node any walk has taken.
class walk_credit {
  public:
    walk_credit(const network& net, deposit_kind kind) : net_(&net), kind_(kind) {
        if (kind == deposit_kind::rest) {
            forget();
        }
    }
    // A complete walk, by its slots from node 0: its prefixes learned.
    void learn(const std::vector<int>& slots) {
        if (kind_ != deposit_kind::rest) {
            return;
        }
        double prefix = 0.0;
        for (const int s : slots) {
            double& best = best_prefix_[static_cast<std::size_t>(net_->edge_source(s))];
            best = std::min(best, prefix);
            prefix += net_->edge_lengths()[s];
        }
    }
    // The network changed: the ways learned are forgotten.
    void forget() {
        if (kind_ == deposit_kind::rest) {
            best_prefix_.assign(static_cast<std::size_t>(net_->num()),
                                std::numeric_limits<double>::infinity());
        }
    }
    // Calls each(slot, share) for every edge of the walk, of length `length`,
    // whose deposit is `weight` / L under the walk rule. Under the rest rule
    // the walk was learned first (iterate learns every complete walk, the
    // corridor's too).
    template <class Each>
    void share(const std::vector<int>& slots, double length, double weight, Each&& each) {
        if (kind_ == deposit_kind::walk) {
            const double amount = weight / length;
            for (const int s : slots) {
                each(s, amount);
            }
            return;
        }
        double rest = length;
        for (const int s : slots) {
            const double best = best_prefix_[static_cast<std::size_t>(net_->edge_source(s))];
            each(s, weight / (best + rest));
            rest -= net_->edge_lengths()[s];
        }
    }

  private:
    const network* net_;
    deposit_kind kind_;
    std::vector<double> best_prefix_;  // by node, the rest rule's
};

// The deposits of an iteration, summed as its walks come and added once it
// is over, after the evaporation: tau <- (1 - rho) tau + the sum.
class summed_deposits {
  public:
    explicit summed_deposits(std::size_t edges) : sum_(edges, 0.0) {}
    void add(run_state& state, const std::vector<int>& slots, double amount) {
        for (const int s : slots) {
            sum_[static_cast<std::size_t>(s)] += amount;
            state.mark_edge(s);
        }
    }
    // The walk's deposit of `weight` / L, shared as the credit says.
    void add(run_state& state, const std::vector<int>& slots, double length, double weight,
             walk_credit& credit) {
        credit.share(slots, length, weight, [&](int s, double amount) {
            sum_[static_cast<std::size_t>(s)] += amount;
            state.mark_edge(s);
        });
    }
    // Refreshes the choice weights of every edge on the way: one pass, the
    // weight's form (alpha 1 or not) chosen once, outside it.
    template <class Weights>
    void apply(double* levels, double rate, Weights& weights) {
        const double keep = 1.0 - rate;
        weights.refresh_each([&](std::size_t s) {
            levels[s] = keep * levels[s] + sum_[s];
            sum_[s] = 0.0;
        });
    }

  private:
    std::vector<double> sum_;
};

// The variants' weight of every ant edge, tau^alpha * eta^beta, kept by the
// method as its levels change: refreshed everywhere after an iteration's
// update, or on the slots it changed.
class choice_weights {
  public:
    choice_weights(const double* levels, const std::vector<double>& eta, double alpha)
        : levels_(levels), eta_(&eta), alpha_(alpha), weight_(eta) {
        refresh();
    }
    void refresh() {
        refresh_each([](std::size_t) {});
    }
    // update(s) on every slot, each weight refreshed after it, in one pass.
    template <class Update>
    void refresh_each(Update&& update) {
        const std::size_t edges = weight_.size();
        const double* eta = eta_->data();
        double* weight = weight_.data();
        if (alpha_ == 1.0) {
            for (std::size_t s = 0; s < edges; ++s) {
                update(s);
                weight[s] = levels_[s] * eta[s];
            }
        } else {
            for (std::size_t s = 0; s < edges; ++s) {
                update(s);
                weight[s] = std::pow(levels_[s], alpha_) * eta[s];
            }
        }
    }
    void refresh(int s) {
        weight_[static_cast<std::size_t>(s)] =
            pheromone_weight(levels_[s], alpha_) * (*eta_)[static_cast<std::size_t>(s)];
    }
    const double* data() const { return weight_.data(); }
    const std::vector<double>& eta() const { return *eta_; }
    double operator()(int s) const { return weight_[static_cast<std::size_t>(s)]; }

  private:
    const double* levels_;
    const std::vector<double>* eta_;
    double alpha_;
    std::vector<double> weight_;
};

}  // namespace colony
