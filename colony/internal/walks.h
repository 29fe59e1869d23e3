// What the colony methods share beyond the public header: the keeper of the
// best walk, and the variants' walk (a simple path, built with backtracking)
// with their choice by tau^alpha * eta^beta.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <queue>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "colony/colony.h"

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
    std::optional<double> optimum_;  // the optimum before any change
    std::optional<double> current_;  // the optimum of the network as it is now
    std::vector<long long> recovered_;
    long long epoch_start_ = 0;
    std::vector<int> at_;  // a node's place in the erased walk, or -1
    std::vector<int> erased_;
    best_walk best_;
    std::optional<double> recent_;
    long long walks_ = 0;
    long long optimum_after_ = -1;
};

// Tells `watch` of the moment after `walks` walks: the lost ants, the
// keeper's shortest walk since the moment before and its best so far, and
// the state's pheromone.
inline void tell_moment(const colony_watch& watch, long long walks, int lost, walk_keeper& keeper,
                        const run_state& state) {
    colony_moment moment;
    moment.walks = walks;
    moment.lost = lost;
    moment.iteration_best = keeper.take_recent();
    moment.best = &keeper.best();
    moment.state = &state;
    moment.epoch = keeper.epochs();
    watch.moment(moment);
}

// The variants' view of the graph for one run: for every ant edge of positive
// length, its heuristic weight to the power beta, (1 / length)^beta by
// default; 0 for the others, which their ants never take.
// Into `eta`, whose storage it reuses: a run that meets a change holds one
// array of them, not two.
inline void heuristic_weights_into(const network& net, const run_parameters& params,
                                   std::vector<double>& eta) {
    const double beta = params.beta;
    const auto power = [beta](double inverse) {
        return beta == 1.0 ? inverse : std::pow(inverse, beta);
    };
    eta.assign(net.edge_count(), 0.0);
    const bool goal = params.heuristic == heuristic_kind::goal &&
                      params.goal_bound.size() == static_cast<std::size_t>(net.num());
    for (int u = 0; u < net.num(); ++u) {
        for (int s = net.edge_first(u); s < net.edge_first(u + 1); ++s) {
            const double length = net.edge_lengths()[s];
            if (!(length > 0.0 && std::isfinite(length))) {
                continue;
            }
            if (!goal) {
                eta[static_cast<std::size_t>(s)] = power(1.0 / length);
                continue;
            }
            const auto v = static_cast<std::size_t>(net.edge_targets()[s]);
            const double reduced =
                std::max(0.0, length + params.goal_bound[v] -
                                  params.goal_bound[static_cast<std::size_t>(u)]);
            eta[static_cast<std::size_t>(s)] = power(1.0 / (reduced + params.goal_share * length));
        }
    }
}
inline std::vector<double> heuristic_weights(const network& net, const run_parameters& params) {
    std::vector<double> eta;
    heuristic_weights_into(net, params, eta);
    return eta;
}

// One ant of a variant: a simple path from node 0, one step at a time. From
// the node it stands on it may take an ant edge of positive length to a node
// not on its path, not found a dead end, and from which the food can be
// reached; where there is none it backs up one node and marks the dead end.
// It is lost when it backs up past node 0 or has made `budget` moves.
//
// With candidate lists (`candidates` above 0), each node's `candidates`
// edges of the largest eta (the lower slot first among equals) are its list:
// the ant chooses among the list's free edges, and among the node's other
// edges only when every edge of the list is taken.
class simple_walker {
  public:
    explicit simple_walker(const network& net, int candidates = 0,
                           const std::vector<double>* eta = nullptr)
        : net_(&net),
          blocked_(static_cast<std::size_t>(net.num()), 0),
          target_(net.edge_count(), -1),
          lists_(candidates),
          eta_(eta) {
        int degree = 1;
        for (int v = 0; v < net.num(); ++v) {
            degree = std::max(degree, net.edge_first(v + 1) - net.edge_first(v));
        }
        candidates_.resize(static_cast<std::size_t>(degree));
        prefix_.resize(static_cast<std::size_t>(degree));
        refresh();
    }

    // Reads the network's lengths and reach again (and eta, for the lists),
    // after they changed.
    void refresh() {
        const network& net = *net_;
        for (int v = 0; v < net.num(); ++v) {
            for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
                const int to = net.edge_targets()[s];
                const double length = net.edge_lengths()[s];
                target_[static_cast<std::size_t>(s)] =
                    length > 0.0 && std::isfinite(length) && net.reaches_food(to) ? to : -1;
            }
        }
        if (lists_ > 0 && eta_ != nullptr) {
            make_lists(lists_, *eta_);
        }
    }

    // Walks with choose(at, candidates, prefix) naming the slot to take
    // among the candidate slots, prefix[k] the sum of weights[] over the
    // first k + 1 of them, in order; `step(from, slot)` is told of every step
    // forward. Returns true when the food was reached; nodes() is then the path.
    template <class Choose, class Step>
    bool walk(long long budget, const double* weights, Choose&& choose, Step&& step) {
        ++stamp_;
        path_.assign(1, 0);
        slots_.clear();
        block(0);
        const int food = net_->food();
        const int* first = net_->edge_firsts();
        moves_ = 0;
        for (; path_.back() != food; ++moves_) {
            if (moves_ >= budget) {
                return false;
            }
            const int at = path_.back();
            std::size_t count = 0;
            double total = 0.0;
            if (order_.empty()) {
                for (int s = first[at]; s < first[at + 1]; ++s) {
                    consider(s, weights, count, total);
                }
            } else {  // the list first, the node's other edges when it is all taken
                const int cut = list_end_[static_cast<std::size_t>(at)];
                for (int k = first[at]; k < cut; ++k) {
                    consider(order_[static_cast<std::size_t>(k)], weights, count, total);
                }
                if (count == 0) {
                    for (int k = cut; k < first[at + 1]; ++k) {
                        consider(order_[static_cast<std::size_t>(k)], weights, count, total);
                    }
                }
            }
            if (count == 0) {  // a dead end: back up; the node stays blocked
                path_.pop_back();
                if (path_.empty()) {
                    return false;
                }
                slots_.pop_back();
                continue;
            }
            const int slot = choose(at, std::span<const int>(candidates_.data(), count),
                                    std::span<const double>(prefix_.data(), count));
            step(at, slot);
            const int to = target_[static_cast<std::size_t>(slot)];
            block(to);
            path_.push_back(to);
            slots_.push_back(slot);
        }
        return true;
    }

    const std::vector<int>& nodes() const { return path_; }
    const std::vector<int>& slots() const { return slots_; }
    long long moves() const { return moves_; }  // of the last walk, forward and back

  private:
    // A node on the walk's path or found a dead end holds the walk's stamp,
    // so that a new walk starts with none blocked.
    void block(int v) { blocked_[static_cast<std::size_t>(v)] = stamp_; }

    // Slot s joins the candidates when an ant may take it to a free node.
    void consider(int s, const double* weights, std::size_t& count, double& total) {
        const int to = target_[static_cast<std::size_t>(s)];
        if (to >= 0 && blocked_[static_cast<std::size_t>(to)] != stamp_) {
            total += weights[s];
            candidates_[count] = s;
            prefix_[count] = total;
            ++count;
        }
    }

    // Each node's slots in the order the lists take them: its list (in slot
    // order), then the rest.
    void make_lists(int candidates, const std::vector<double>& eta) {
        const network& net = *net_;
        order_.resize(net.edge_count());
        list_end_.resize(static_cast<std::size_t>(net.num()));
        std::vector<int> usable;
        for (int v = 0; v < net.num(); ++v) {
            usable.clear();
            for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
                if (target_[static_cast<std::size_t>(s)] >= 0) {
                    usable.push_back(s);
                }
            }
            const std::size_t keep = std::min(usable.size(), static_cast<std::size_t>(candidates));
            std::stable_sort(usable.begin(), usable.end(), [&eta](int a, int b) {
                return eta[static_cast<std::size_t>(a)] > eta[static_cast<std::size_t>(b)];
            });
            std::sort(usable.begin(), usable.begin() + static_cast<std::ptrdiff_t>(keep));
            std::sort(usable.begin() + static_cast<std::ptrdiff_t>(keep), usable.end());
            auto at = static_cast<std::size_t>(net.edge_first(v));
            for (const int s : usable) {
                order_[at++] = s;
            }
            list_end_[static_cast<std::size_t>(v)] = net.edge_first(v) + static_cast<int>(keep);
            for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
                if (target_[static_cast<std::size_t>(s)] < 0) {
                    order_[at++] = s;  // never taken: after the rest
                }
            }
        }
    }

    const network* net_;
    std::vector<unsigned> blocked_;
    std::vector<int> target_;  // by slot: the edge's target where an ant may take it, else -1
    int lists_;                // the candidate lists' length (0: none)
    const std::vector<double>* eta_;
    unsigned stamp_ = 0;
    long long moves_ = 0;
    std::vector<int> path_;
    std::vector<int> slots_;
    std::vector<int> candidates_;  // the node's candidates, as many as its out-degree at most
    std::vector<double> prefix_;
    std::vector<int> order_;     // with lists: the slots by node, each node's list first
    std::vector<int> list_end_;  // with lists: where each node's list ends in order_
};

// The moves a variant's ant may make before it is lost: enough to back out of
// every dead end of the graph once.
inline long long walk_budget(const network& net) {
    return 4 * static_cast<long long>(net.num()) + 1000;
}

// A draw in [0, 1] from the run's generator.
inline double unit_draw(run_state& state) {
    return draw_value(state.random()());
}

// The roulette over `candidates` by the prefix sums of their weights: the
// slot whose stretch of the wheel the draw falls in (a slot drawn evenly when
// the weights sum to nothing usable).
inline int prefix_pick(std::span<const int> candidates, std::span<const double> prefix,
                       double draw) {
    const double total = prefix.back();
    if (!(total > 0.0) || !std::isfinite(total)) {
        const auto k = static_cast<std::size_t>(draw * static_cast<double>(candidates.size()));
        return candidates[std::min(k, candidates.size() - 1)];
    }
    const double target = draw * total;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        if (prefix[k] >= target) {
            return candidates[k];
        }
    }
    return candidates.back();
}

// tau^alpha, without pow when alpha is 1.
inline double pheromone_weight(double tau, double alpha) {
    return alpha == 1.0 ? tau : std::pow(tau, alpha);
}

// The local search (local_search.cpp).

// Shortens a simple walk by its own shortcuts: wherever an edge (of
// positive length) leads from a node of the walk to a later one, and is
// shorter than the stretch of the walk it skips, the walk takes it. One pass
// goes from the start and, at each node, jumps along the shortcut that saves
// most; passes repeat until none saves anything. Only nodes already on the
// walk are used. `at` is a work area of V entries, all -1, left so.
void shorten(const network& net, std::vector<int>& nodes, std::vector<int>& slots,
             std::vector<int>& at);

// The shortest way from node 0 to the food within the walk's corridor: its
// nodes (and those of `also`) and the nodes up to corridor_width edges away,
// the corridor growing ring by ring while it holds fewer than
// corridor_cap_per_node times the walks' nodes. Replaces the walk when that
// is shorter. `in` is a work area of V entries, all 0, left so. (One edge
// wide, a road graph's near-optimal walk kept its detour of two blocks
// more often than not: with three, sixteen far pairs on six road-like and
// two geometric graphs went from 132 to 153 trials of 160 optimal.)
inline constexpr int corridor_width = 3;
inline constexpr std::size_t corridor_cap_per_node = 16;
void corridor_shortest(const network& net, std::vector<int>& nodes, std::vector<int>& slots,
                       std::vector<char>& in, const std::vector<int>* also = nullptr);

// One complete walk of an iteration: its nodes and slots, and its length.
struct complete_walk {
    std::vector<int> nodes;
    std::vector<int> slots;
    double length;
};

// The length of a walk of ant edges by its slots, summed in path order: the
// same bits as path_length over its nodes, without a search per step.
inline double slots_length(const network& net, const std::vector<int>& slots) {
    double sum = 0.0;
    for (const int s : slots) {
        sum = sum + net.edge_lengths()[s];
    }
    return sum;
}

// The best walk so far of the methods that deposit on it.
struct best_so_far {
    complete_walk walk{{}, {}, 0.0};
    bool found = false;
    // Takes the iteration's best walk when it is shorter; true when it was.
    bool offer(const std::vector<complete_walk>& walks) {
        bool improved = false;
        for (const complete_walk& w : walks) {
            if (!found || w.length < walk.length) {
                walk = w;
                found = true;
                improved = true;
            }
        }
        return improved;
    }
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
    // Refreshes the choice weights of every edge on the way.
    template <class Weights>
    void apply(double* levels, double rate, Weights& weights) {
        for (std::size_t s = 0; s < sum_.size(); ++s) {
            levels[s] = (1.0 - rate) * levels[s] + sum_[s];
            sum_[s] = 0.0;
            weights.refresh(static_cast<int>(s));
        }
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
        for (std::size_t s = 0; s < weight_.size(); ++s) {
            weight_[s] = pheromone_weight(levels_[s], alpha_) * (*eta_)[s];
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

// The proportional rule: the roulette over the candidates by their weights,
// one draw of the run's generator.
inline auto proportional_choice(run_state& state) {
    return [&state](int, std::span<const int> candidates, std::span<const double> prefix) {
        return prefix_pick(candidates, prefix, unit_draw(state));
    };
}

// The network's changes as a run meets them (params.changes): each epoch
// is applied to the state's own network once its walks are done, and the
// keeper told.
class change_clock {
  public:
    explicit change_clock(const run_parameters& params) : params_(&params) {}
    bool all_met() const { return next_ >= params_->changes.size(); }
    // Applies every epoch due now that `walks` walks are done; true when one was.
    bool apply_due(run_state& state, walk_keeper& keeper, long long walks) {
        bool any = false;
        const std::span<const std::optional<double>> optima = params_->epoch_optima;
        changed_.clear();
        for (; next_ < params_->changes.size() && params_->changes[next_].walks <= walks; ++next_) {
            if (next_ < params_->epoch_networks.size()) {
                *state.changing() = params_->epoch_networks[next_];  // shared, as made once
            } else {
                state.changing()->change_edges(params_->changes[next_].changes);
            }
            for (const network::edge_change& c : params_->changes[next_].changes) {
                changed_.push_back(c.slot);
            }
            keeper.change(next_ < optima.size() ? optima[next_] : std::nullopt,
                          params_->restart_on_change);
            any = true;
        }
        return any;
    }

    // The ant edges that the last apply_due changed.
    const std::vector<int>& changed() const { return changed_; }

  private:
    const run_parameters* params_;
    std::size_t next_ = 0;
    std::vector<int> changed_;
};

// Around the edges a change touched, the trails are made even: every open
// edge out of a node within `radius` steps of either end takes the highest
// level among that node's edges, so that the heuristic alone tells the ants
// there which way is better now. Elsewhere the trails are kept. (Without
// it, an edge that reopens after its trail evaporated for thousands of
// walks stays at a level too low to be tried, and Ant System's colonies
// rarely found a reopened optimum again.) O(the edges within the radius).
inline constexpr int even_radius = 2;
inline void even_trails_around(run_state& state, const std::vector<int>& slots) {
    const network& net = state.net();
    double* levels = state.levels();
    std::vector<int> near;
    std::vector<int> step(static_cast<std::size_t>(net.num()), -1);
    for (const int slot : slots) {
        for (const int v : {net.edge_source(slot), net.edge_targets()[slot]}) {
            if (step[static_cast<std::size_t>(v)] < 0) {
                step[static_cast<std::size_t>(v)] = 0;
                near.push_back(v);
            }
        }
    }
    for (std::size_t k = 0; k < near.size(); ++k) {  // breadth first, to the radius
        const int v = near[k];
        const int at = step[static_cast<std::size_t>(v)];
        for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
            const int to = net.edge_targets()[s];
            if (at < even_radius && step[static_cast<std::size_t>(to)] < 0) {
                step[static_cast<std::size_t>(to)] = at + 1;
                near.push_back(to);
            }
        }
    }
    for (const int v : near) {
        double highest = 0.0;
        for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
            highest = net.edge_closed(s) ? highest : std::max(highest, levels[s]);
        }
        for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
            if (!net.edge_closed(s)) {
                levels[s] = highest;
            }
        }
    }
}

// Runs params.ants walks of simple_walker in iterations of params.colony_size
// ants: the weights, choose(at, candidates, prefix) and step(from, slot) as
// simple_walker::walk takes them. An iteration keeps its best complete walk alone (the first of
// the shortest): every other one is handed to passed(walk) as soon as it is
// known not to be the best, as passed(slots, length), so that an iteration of many ants on a large
// graph holds two walks, not all of them. After each iteration,
// end_iteration(walks, best) with the iteration's best walk (none when every
// ant was lost) and the best walk so far. Before an iteration that meets a
// change of the network, changed(restart) lets the method read its new
// lengths (params.restart_on_change: and start its trails again); the
// weights and the walker are then refreshed. Returns the lost ants and the best walk.
template <class Choose, class Step, class Passed, class EndIteration, class Changed>
colony_outcome iterate(run_state& state, const run_parameters& params,
                       const colony_progress& progress, std::optional<double> optimum,
                       const colony_watch* watch, choice_weights& weights, Choose&& choose,
                       Step&& step, Passed&& passed, EndIteration&& end_iteration,
                       Changed&& changed) {
    const network& net = state.net();
    colony_outcome outcome;
    if (params.ants <= 0 || !net.valid(0)) {
        return outcome;
    }
    walk_keeper keeper(net, optimum);
    if (net.food() == 0) {  // every ant is at the food at once: the first is the best
        keeper.count_walk();
        keeper.offer_simple({0});
        outcome.walks = params.ants;
        outcome.walk = keeper.best();
        outcome.optimum_after = keeper.optimum_after();
        return outcome;
    }
    if (!net.reaches_food(0) && params.changes.empty()) {  // every ant is lost at once
        outcome.lost = params.ants;
        outcome.walks = params.ants;
        return outcome;
    }
    change_clock clock(params);
    simple_walker walker(net, params.candidates, &weights.eta());
    std::vector<int> at(static_cast<std::size_t>(net.num()), -1);
    std::vector<char> in_corridor(static_cast<std::size_t>(net.num()), 0);
    std::vector<int> nodes;
    std::vector<int> slots;
    const long long budget = walk_budget(net);
    const int m = std::max(1, params.colony_size);
    std::vector<complete_walk> walks;
    long long iteration = 0;
    for (int done = 0; done < params.ants;) {
        if (clock.apply_due(state, keeper, done)) {
            if (!params.restart_on_change) {
                even_trails_around(state, clock.changed());
            }
            changed(params.restart_on_change);
            weights.refresh();
            walker.refresh();
        }
        const int ants = std::min(m, params.ants - done);
        walks.clear();
        for (int k = 0; k < ants; ++k) {
            keeper.count_walk();
            if (walker.walk(budget, weights.data(), choose, step)) {
                nodes = walker.nodes();
                slots = walker.slots();
                if (params.local_search) {
                    shorten(net, nodes, slots, at);
                }
                const double length = slots_length(net, slots);
                keeper.offer_simple(nodes, length);
                if (walks.empty()) {
                    walks.push_back({nodes, slots, length});
                } else if (length < walks.front().length) {
                    passed(walks.front().slots, walks.front().length);
                    walks.front() = {nodes, slots, length};
                } else {
                    passed(slots, length);
                }
            } else {
                ++outcome.lost;
            }
            outcome.steps += walker.moves();
        }
        done += ants;
        if (params.local_search && !walks.empty()) {
            // The iteration's best walk also takes the shortest way of its
            // corridor joined with the best walk so far's: where the two
            // went different ways, the better parts of each.
            complete_walk* best = &walks.front();
            corridor_shortest(net, best->nodes, best->slots, in_corridor,
                              keeper.best().found ? &keeper.best().nodes : nullptr);
            best->length = slots_length(net, best->slots);
            keeper.offer_simple(best->nodes, best->length);
        }
        end_iteration(walks, keeper.best());
        ++iteration;
        // A moment every `every` iterations, and after the last.
        if (watch != nullptr && (iteration % watch->every == 0 || done >= params.ants)) {
            tell_moment(*watch, done, outcome.lost, keeper, state);
        }
        if (progress && !progress(done, params.ants)) {
            break;
        }
        if (params.stop_at_optimum && clock.all_met() && keeper.optimal_now()) {
            break;
        }
    }
    outcome.walks = keeper.walks();
    outcome.walk = keeper.best();
    outcome.optimum_after = keeper.optimum_after();
    outcome.recovered_after = keeper.recovered();
    return outcome;
}

// After a change of the network: the best walk so far of a method measured
// again with the new lengths, or forgotten when it takes a closed edge or
// when the colony starts again.
inline void remeasure(const network& net, best_so_far& best, bool restart) {
    if (!best.found) {
        return;
    }
    const auto closed = [&net](int s) { return net.edge_closed(s); };
    if (restart || std::any_of(best.walk.slots.begin(), best.walk.slots.end(), closed)) {
        best = best_so_far{};
        return;
    }
    best.walk.length = slots_length(net, best.walk.slots);
}

// iterate's `changed` for a method that keeps no more than its trails, its
// heuristic weights and a best walk so far (`best`, null where it keeps
// none): the weights read again from the new lengths, the best walk
// measured again or forgotten, and on a restart the trails started again.
template <class StartTrails>
auto on_change(const network& net, const run_parameters& params, std::vector<double>& eta,
               best_so_far* best, const StartTrails& start_trails) {
    return [&net, &params, &eta, best, &start_trails](bool restart) {
        heuristic_weights_into(net, params, eta);
        if (best != nullptr) {
            remeasure(net, *best, restart);
        }
        if (restart) {
            start_trails();
        }
    };
}

// Evaporation on every edge at the rate (the literature's rho): tau <- (1 - rate) tau.
inline void evaporate(double* levels, std::size_t count, double rate) {
    for (std::size_t s = 0; s < count; ++s) {
        levels[s] = (1.0 - rate) * levels[s];
    }
}

// The length of a greedy walk (always the shortest allowed edge, with the
// same backing up; under the goal heuristic the edge of the largest weight
// eta), for the methods' initial pheromone; a rough stand-in when it finds no
// path.
double greedy_length(const network& net, const run_parameters& params,
                     const std::vector<double>& eta);

// The greedy walk's length and its steps (the node count less one where it
// finds no path).
struct greedy_result {
    double length;
    int steps;
};
greedy_result greedy_walk(const network& net, const run_parameters& params,
                          const std::vector<double>& eta);

// The variants, each in its own file.
colony_outcome run_ant_system(run_state& state, const run_parameters& params,
                              const colony_progress& progress, std::optional<double> optimum,
                              const colony_watch* watch);
colony_outcome run_elitist(run_state& state, const run_parameters& params,
                           const colony_progress& progress, std::optional<double> optimum,
                           const colony_watch* watch);
colony_outcome run_rank_based(run_state& state, const run_parameters& params,
                              const colony_progress& progress, std::optional<double> optimum,
                              const colony_watch* watch);
colony_outcome run_max_min(run_state& state, const run_parameters& params,
                           const colony_progress& progress, std::optional<double> optimum,
                           const colony_watch* watch);
colony_outcome run_colony_system(run_state& state, const run_parameters& params,
                                 const colony_progress& progress, std::optional<double> optimum,
                                 const colony_watch* watch);

// The classic ants, with their best walk kept when `keep_walk` asks or a
// watch looks on (classic.cpp).
colony_outcome run_classic(run_state& state, const run_parameters& params,
                           const colony_progress& progress, std::optional<double> optimum,
                           bool keep_walk, const colony_watch* watch);

}  // namespace colony
