// The keeper of a run's best walk, its cycles erased, and when it first
// reached each epoch's optimum; and the moments it tells a watch of.
#pragma once

#include <algorithm>
#include <chrono>
#include <optional>
#include <unordered_map>
#include <vector>

#include "colony/colony.h"
#include "internal/learned.h"

namespace colony {

// Keeps the shortest complete walk of a run, its cycles erased, and when it
// first reached the optimum.
class walk_keeper {
  public:
    walk_keeper(const network& net, std::optional<double> optimum)
        : net_(&net),
          optimum_(optimum),
          current_(optimum),
          at_(static_cast<std::size_t>(net.num()), -1) {}

    // One more walk was made, complete or not.
    void count_walk() { ++walks_; }
    // A complete walk of this many moves, as the ant made it.
    void count_hops(std::size_t hops) {
        hops_ += static_cast<double>(hops);
        ++complete_;
    }
    // The mean moves of the complete walks since the last call, if any.
    std::optional<double> take_mean_hops() {
        std::optional<double> mean;
        if (complete_ > 0) {
            mean = hops_ / static_cast<double>(complete_);
        }
        hops_ = 0.0;
        complete_ = 0;
        return mean;
    }

    // A complete walk, its nodes in order from node 0 to the food. Cycles are
    // erased first: where the walk comes back to a node, the loop since its
    // last visit goes.
    void offer(const std::vector<int>& nodes) {
        erased_.clear();
        for (const int v : nodes) {
            const int seen = at_[static_cast<std::size_t>(v)];
            if (seen >= 0) {
                for (std::size_t k = static_cast<std::size_t>(seen) + 1; k < erased_.size(); ++k) {
                    at_[static_cast<std::size_t>(erased_[k])] = -1;
                }
                erased_.resize(static_cast<std::size_t>(seen) + 1);
                continue;
            }
            at_[static_cast<std::size_t>(v)] = static_cast<int>(erased_.size());
            erased_.push_back(v);
        }
        for (const int v : erased_) {
            at_[static_cast<std::size_t>(v)] = -1;
        }
        offer_simple(erased_);
    }

    // A complete walk that visits no node twice.
    void offer_simple(const std::vector<int>& nodes) {
        offer_simple(nodes, path_length(*net_, nodes));
    }

    // The same with its length known (summed in path order, as path_length sums).
    void offer_simple(const std::vector<int>& nodes, double length) {
        recent_ = std::min(length, recent_.value_or(length));
        if (!best_.found || length < best_.length) {
            best_.found = true;
            best_.nodes = nodes;
            best_.length = length;
            best_.after = walks_;
            best_.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        }
        if (optimum_ && optimum_after_ < 0 && recovered_.empty() && length == *optimum_) {
            optimum_after_ = walks_;
        }
        check_recovered();
    }

    // The network changed: the best walk is measured again with its new
    // lengths, or forgotten when it takes a closed edge (or when `forget`
    // asks, as for a fresh colony), and the epoch's optimum (if known) is the
    // measure from now on.
    void change(std::optional<double> optimum, bool forget) {
        if (best_.found && (forget || takes_closed(best_.nodes))) {
            best_ = best_walk{};
        } else if (best_.found) {
            best_.length = path_length(*net_, best_.nodes);
        }
        current_ = optimum;
        epoch_start_ = walks_;
        recovered_.push_back(-1);
        check_recovered();
    }

    // Whether the best walk has the optimum of the network as it is now.
    bool optimal_now() const { return current_ && best_.found && best_.length == *current_; }
    // By epoch met: the walks from its change until the best walk had its optimum, or -1.
    const std::vector<long long>& recovered() const { return recovered_; }
    int epochs() const { return static_cast<int>(recovered_.size()); }

    // The shortest walk offered since the last call, if any.
    std::optional<double> take_recent() { return std::exchange(recent_, std::nullopt); }

    const best_walk& best() const { return best_; }
    long long optimum_after() const { return optimum_after_; }
    long long walks() const { return walks_; }

  private:
    bool takes_closed(const std::vector<int>& nodes) const {
        for (std::size_t k = 1; k < nodes.size(); ++k) {
            const int slot = net_->find_edge(nodes[k - 1], nodes[k]);
            if (slot >= 0 && net_->edge_closed(slot)) {
                return true;
            }
        }
        return false;
    }
    void check_recovered() {
        if (!recovered_.empty() && recovered_.back() < 0 && optimal_now()) {
            recovered_.back() = walks_ - epoch_start_;
        }
    }

    const network* net_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::optional<double> optimum_;  // the optimum before any change
    std::optional<double> current_;  // the optimum of the network as it is now
    std::vector<long long> recovered_;
    long long epoch_start_ = 0;
    std::vector<int> at_;  // a node's place in the erased walk, or -1
    std::vector<int> erased_;
    best_walk best_;
    std::optional<double> recent_;
    double hops_ = 0.0;  // the moves of the complete walks since the last moment
    long long complete_ = 0;
    long long walks_ = 0;
    long long optimum_after_ = -1;
};

// The outcome of a run in which no ant takes a step: none walks, every ant
// is at the food at once (the first walk the best), or every ant is lost at
// once, the food out of reach for good; none when the ants have a way to walk.
inline std::optional<colony_outcome> outcome_without_steps(const network& net,
                                                           const run_parameters& params,
                                                           std::optional<double> optimum) {
    colony_outcome outcome;
    if (params.ants <= 0 || !net.valid(0)) {
        return outcome;
    }
    if (net.food() == 0) {
        walk_keeper keeper(net, optimum);
        keeper.count_walk();
        keeper.offer_simple({0});
        outcome.walks = params.ants;
        outcome.walk = keeper.best();
        outcome.optimum_after = keeper.optimum_after();
        return outcome;
    }
    if (!net.reaches_food(0) && params.changes.empty()) {
        outcome.lost = params.ants;
        outcome.walks = params.ants;
        return outcome;
    }
    return std::nullopt;
}

// A run's outcome at its end, from its keeper, and its learned values where
// it learned (`learned` not null).
inline void close_outcome(colony_outcome& outcome, const walk_keeper& keeper,
                          const goal_values* learned) {
    outcome.walks = keeper.walks();
    outcome.walk = keeper.best();
    outcome.optimum_after = keeper.optimum_after();
    outcome.recovered_after = keeper.recovered();
    if (learned != nullptr) {
        outcome.learned = {learned->learned(), learned->visited()};
    }
}

// Tells `watch` of the moment after `walks` walks: the lost ants, the
// keeper's shortest walk since the moment before and its best so far, and
// the state's pheromone.
inline void tell_moment(const colony_watch& watch, long long walks, int lost, walk_keeper& keeper,
                        const run_state& state, const goal_values* learned = nullptr) {
    colony_moment moment;
    moment.walks = walks;
    moment.lost = lost;
    moment.iteration_best = keeper.take_recent();
    moment.mean_hops = keeper.take_mean_hops();
    moment.best = &keeper.best();
    moment.state = &state;
    moment.epoch = keeper.epochs();
    if (learned != nullptr && learned->learning()) {
        moment.learned = &learned->learned();
        moment.visited = &learned->visited();
    }
    watch.moment(moment);
}

}  // namespace colony
