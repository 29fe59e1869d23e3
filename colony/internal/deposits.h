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

// The trails' levels with their evaporation done lazily, so that an
// iteration costs what its walks touch, not a pass over every edge. The
// levels array holds each level divided by `scale`, the evaporation every
// edge has had since the array last held the levels themselves; a level is
// max(floor, scale * held), `floor` a lower bound that only rises in the
// meantime (MAX-MIN's tau_min; 0 for the others: an edge left alone at the
// bound goes on meeting it, whatever the bound did before). The choice
// weights, made from the held values, differ from the levels' by the
// factor scale^alpha, the same on every edge, which the roulette does not
// see; with a floor they are read as max(weight, floor's weight * eta).
// Before anything else reads the array (a moment of the run, a change of
// the network, the run's end), whole() writes the levels themselves back.
class lazy_levels {
  public:
    lazy_levels(double* held, std::size_t edges, double rate, double alpha)
        : held_(held),
          edges_(edges),
          keep_(1.0 - rate),
          // Below this scale the weights, scale^-alpha times the levels',
          // would near the doubles' range.
          worn_below_(std::pow(1e-100, 1.0 / std::max(1.0, alpha))) {}

    double level(int s) const { return std::max(floor_, scale_ * held_[s]); }
    double floor() const { return floor_; }
    double scale() const { return scale_; }

    // Every edge evaporates once: tau <- (1 - rate) tau.
    void evaporate() {
        scale_ *= keep_;
        whole_ = false;
    }
    void set(int s, double level) { held_[s] = level / scale_; }
    void add(int s, double amount) { held_[s] += amount / scale_; }
    // The floor rises (it never falls between two wholes).
    void raise_floor(double floor) {
        floor_ = floor;
        whole_ = false;
    }
    // The method filled the array with levels anew.
    void filled() {
        scale_ = 1.0;
        whole_ = floor_ == 0.0;
    }
    // True when the scale is so small that whole() is due.
    bool worn() const { return scale_ < worn_below_; }
    // The levels themselves back into the array; true when that changed it
    // (the choice weights are then to be made again).
    bool whole() {
        if (whole_) {
            return false;
        }
        for (std::size_t s = 0; s < edges_; ++s) {
            held_[s] = std::max(floor_, scale_ * held_[s]);
        }
        scale_ = 1.0;
        whole_ = true;
        return true;
    }

  private:
    double* held_;
    std::size_t edges_;
    double keep_;
    double worn_below_;
    double scale_ = 1.0;
    double floor_ = 0.0;
    bool whole_ = true;  // the array holds the levels themselves
};

// The deposits of an iteration, summed as its walks come and added once it
// is over, after the evaporation: tau <- (1 - rho) tau + the sum, on the
// edges the walks touched alone (lazy_levels).
class summed_deposits {
  public:
    explicit summed_deposits(std::size_t edges) : sum_(edges, 0.0) {}
    // The walk's deposit of `weight` / L, shared as the credit says.
    void add(run_state& state, const std::vector<int>& slots, double length, double weight,
             walk_credit& credit) {
        credit.share(slots, length, weight, [&](int s, double amount) {
            double& sum = sum_[static_cast<std::size_t>(s)];
            if (sum == 0.0) {
                touched_.push_back(s);
            }
            sum += amount;
            state.mark_edge(s);
        });
    }
    // The evaporation, the sums added and their edges' choice weights
    // refreshed; the levels made whole when worn.
    template <class Weights>
    void apply(lazy_levels& levels, Weights& weights) {
        levels.evaporate();
        for (const int s : touched_) {
            double& sum = sum_[static_cast<std::size_t>(s)];
            levels.add(s, sum);
            sum = 0.0;
            weights.refresh(s);
        }
        touched_.clear();
        if (levels.worn() && levels.whole()) {
            weights.refresh();
        }
    }

  private:
    std::vector<double> sum_;
    std::vector<int> touched_;  // the slots deposited on since the last apply
};

// The variants' weight of every ant edge, tau^alpha * eta^beta, kept by the
// method as its levels change: refreshed everywhere after an iteration's
// update, or on the slots it changed.
class choice_weights {
  public:
    choice_weights(const double* levels, std::vector<double>& eta, double alpha)
        : levels_(levels), eta_(&eta), alpha_(alpha), cells_(eta.size()) {
        refresh();
    }
    // Every weight from the levels and eta, read again (after a change).
    void refresh() {
        const double* eta = eta_->data();
        refresh_each([&](std::size_t s) { cells_[s].eta = eta[s]; });
    }
    // update(s) on every slot, each weight refreshed after it, in one pass.
    template <class Update>
    void refresh_each(Update&& update) {
        const std::size_t edges = cells_.size();
        weight_cell* cells = cells_.data();
        if (alpha_ == 1.0) {
            for (std::size_t s = 0; s < edges; ++s) {
                update(s);
                cells[s].weight = levels_[s] * cells[s].eta;
            }
        } else {
            for (std::size_t s = 0; s < edges; ++s) {
                update(s);
                cells[s].weight = std::pow(levels_[s], alpha_) * cells[s].eta;
            }
        }
    }
    void refresh(int s) {
        weight_cell& cell = cells_[static_cast<std::size_t>(s)];
        cell.weight = pheromone_weight(levels_[s], alpha_) * cell.eta;
    }
    // Slot s's heuristic weight is now `eta` (a learned value rose).
    void set_eta(int s, double eta) {
        (*eta_)[static_cast<std::size_t>(s)] = eta;
        cells_[static_cast<std::size_t>(s)].eta = eta;
        refresh(s);
    }
    // The weights as a walk reads them: as they are, or above a floor's
    // (floored_weights).
    plain_weights plain() const { return {cells_.data()}; }
    floored_weights floored(double floor) const { return {cells_.data(), floor}; }
    const std::vector<double>& eta() const { return *eta_; }
    double alpha() const { return alpha_; }
    double operator()(int s) const { return cells_[static_cast<std::size_t>(s)].weight; }

  private:
    const double* levels_;
    std::vector<double>* eta_;
    double alpha_;
    std::vector<weight_cell> cells_;
};

}  // namespace colony
