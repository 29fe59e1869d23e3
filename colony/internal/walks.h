// What the colony methods share beyond the public header: the keeper of the
// best walk (keeper.h), the variants' walk (walker.h), their deposits and
// choice weights (deposits.h), and here the local search, the changes as a
// run meets them and the iterations that join them.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "colony/choice.h"
#include "colony/colony.h"
#include "internal/ant_team.h"
#include "internal/deposits.h"
#include "internal/keeper.h"
#include "internal/walker.h"

namespace colony {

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
// `share`: the corridor's cap as a share of the nodes; `tally` counts the
// search, its nodes and whether it replaced the walk.
void corridor_shortest(const network& net, std::vector<int>& nodes, std::vector<int>& slots,
                       std::vector<char>& in, const std::vector<int>* also, double share,
                       colony_outcome::corridor_tally& tally);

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

// iterate's `choose` for a method whose ants depend on nothing but the
// trails as the iteration before left them (the method table's
// ants_side_by_side): the proportional rule, the roulette over the
// candidates by their weights, each ant drawing from its own stream
// (ant_stream) and the ants of an iteration walking side by side on up to
// params.threads threads. Its answer is the same on any number of them.
struct own_streams {};

// One ant's walk of an iteration, as the walk and the local search left it:
// whether it reached the food, its nodes and slots, the moves it made
// before the search, and its length.
struct ant_walk {
    bool reached = false;
    std::vector<int> nodes;
    std::vector<int> slots;
    std::size_t hops = 0;
    long long moves = 0;
    double length = 0.0;
};

// One ant's walk into `out`, with `at` the local search's work area.
template <class Weights, class Choose, class Step>
void walk_ant_into(simple_walker& walker, const run_parameters& params, long long budget,
                   const Weights& weights, Choose&& choose, Step&& step, std::vector<int>& at,
                   ant_walk& out) {
    out.reached = walker.walk(budget, weights, choose, step);
    out.moves = walker.moves();
    if (!out.reached) {
        return;
    }
    const network& net = walker.net();
    out.nodes = walker.nodes();
    out.hops = out.nodes.size() - 1;
    out.slots = walker.slots();
    if (params.local_search) {
        shorten(net, out.nodes, out.slots, at);
    }
    out.length = slots_length(net, out.slots);
}

// The walkers of an iteration's ants, one per worker of their team, with
// their work areas; the ground they share.
class ant_walkers {
  public:
    ant_walkers(const network& net, const run_parameters& params, const std::vector<double>& eta,
                int workers)
        : ground_(net, params.candidates, &eta) {
        for (int w = 0; w < workers; ++w) {
            walkers_.emplace_back(ground_);
            at_.emplace_back(params.local_search ? static_cast<std::size_t>(net.num()) : 0, -1);
        }
    }
    void refresh() { ground_.refresh(); }
    simple_walker& walker(int worker) { return walkers_[static_cast<std::size_t>(worker)]; }
    std::vector<int>& at(int worker) { return at_[static_cast<std::size_t>(worker)]; }

  private:
    walk_ground ground_;
    std::vector<simple_walker> walkers_;
    std::vector<std::vector<int>> at_;
};

// The network's changes as a run meets them (params.changes): each epoch
// is applied to the state's own network once its walks are done, and the
// keeper told.
class change_clock {
  public:
    explicit change_clock(const run_parameters& params) : params_(&params) {}
    bool all_met() const { return next_ >= params_->changes.size(); }
    // Whether an epoch is due now that `walks` walks are done.
    bool due(long long walks) const {
        return !all_met() && params_->changes[next_].walks <= walks;
    }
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
void even_trails_around(run_state& state, const std::vector<int>& slots);

// What a variant's run is given: its state, its parameters, who is told of
// its progress and its moments, and the optimum it is measured against.
struct run_context {
    run_state& state;
    const run_parameters& params;
    const colony_progress& progress;
    std::optional<double> optimum;
    const colony_watch* watch;
};

// What every variant starts from: the network, its heuristic weights and
// the trails' levels.
struct variant_ground {
    const network& net;
    std::vector<double> eta;
    double* levels;
};
inline variant_ground ground_of(const run_context& run) {
    return {run.state.net(), heuristic_weights(run.state.net(), run.params), run.state.levels()};
}

// What iterate runs: the run, the method's weights and its rules. The
// weights, choose(at, candidates, prefix) and step(from, slot) as
// simple_walker::walk takes them; passed(slots, length) for every walk known
// not to be its iteration's best; end_iteration(walks, best) after each
// iteration; changed(restart) before an iteration that meets a change.
template <class Choose, class Step, class Passed, class EndIteration, class Changed>
struct iteration_context {
    run_context run;
    choice_weights& weights;
    Choose choose;
    Step step;
    Passed passed;
    EndIteration end_iteration;
    Changed changed;
    walk_credit* credit = nullptr;  // told of every complete walk and of each change
    // The levels, where the method evaporates them lazily: made whole
    // before a moment, a change and the run's end.
    lazy_levels* lazy = nullptr;
};

// Runs params.ants walks of simple_walker in iterations of params.colony_size
// ants. An iteration keeps its best complete walk alone (the first of the
// shortest): every other one is handed to passed(slots, length) as soon as
// it is known not to be the best, so that an iteration of many ants on a
// large graph holds two walks, not all of them. After each iteration,
// end_iteration(walks, best) with the iteration's best walk (none when every
// ant was lost) and the best walk so far. Before an iteration that meets a
// change of the network, changed(restart) lets the method read its new
// lengths (params.restart_on_change: and start its trails again); the
// weights and the walker are then refreshed. Returns the lost ants and the
// best walk.
template <class Choose, class Step, class Passed, class EndIteration, class Changed>
colony_outcome iterate(iteration_context<Choose, Step, Passed, EndIteration, Changed> c) {
    run_state& state = c.run.state;
    const run_parameters& params = c.run.params;
    const colony_progress& progress = c.run.progress;
    const colony_watch* watch = c.run.watch;
    choice_weights& weights = c.weights;
    const network& net = state.net();
    colony_outcome outcome;
    if (params.ants <= 0 || !net.valid(0)) {
        return outcome;
    }
    walk_keeper keeper(net, c.run.optimum);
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
    constexpr bool side_by_side = std::is_same_v<Choose, own_streams>;
    const int m = std::max(1, params.colony_size);
    ant_team team(side_by_side ? std::clamp(params.threads, 1, m) : 1);
    ant_walkers walkers(net, params, weights.eta(), team.size());
    std::vector<char> in_corridor(static_cast<std::size_t>(net.num()), 0);
    const long long budget = walk_budget(net);
    std::vector<complete_walk> walks;
    // The walks held at once: a few per worker, so that an iteration of many
    // ants on a large graph holds a few walks, not all of them.
    const int held = side_by_side ? std::min(m, 4 * team.size()) : 1;
    std::vector<ant_walk> ant_walks(static_cast<std::size_t>(held));
    // An ant's walk taken in, in the ants' order.
    const auto take = [&](ant_walk& w) {
        keeper.count_walk();
        outcome.steps += w.moves;
        if (!w.reached) {
            ++outcome.lost;
            return;
        }
        keeper.count_hops(w.hops);
        if (keeper.best().found && w.length < keeper.best().length) {
            outcome.corridor.best_walk = false;  // the ants' own walk (shortened)
        }
        if (c.credit != nullptr) {
            c.credit->learn(w.slots);
        }
        keeper.offer_simple(w.nodes, w.length);
        if (walks.empty()) {
            walks.push_back({w.nodes, w.slots, w.length});
        } else if (w.length < walks.front().length) {
            c.passed(walks.front().slots, walks.front().length);
            walks.front() = {std::move(w.nodes), std::move(w.slots), w.length};
        } else {
            c.passed(w.slots, w.length);
        }
    };
    // The levels themselves in the state, for whoever reads them next.
    const auto make_whole = [&] {
        if (c.lazy != nullptr && c.lazy->whole()) {
            weights.refresh();
        }
    };
    long long iteration = 0;
    for (int done = 0; done < params.ants;) {
        if (clock.due(done)) {
            make_whole();
        }
        if (clock.apply_due(state, keeper, done)) {
            if (!params.restart_on_change) {
                even_trails_around(state, clock.changed());
            }
            c.changed(params.restart_on_change);
            if (c.credit != nullptr) {
                c.credit->forget();
            }
            weights.refresh();
            walkers.refresh();
        }
        const int ants = std::min(m, params.ants - done);
        walks.clear();
        // Above a floor, an edge's weight is read as the floor's where that is more.
        const double floor = c.lazy != nullptr && c.lazy->floor() > 0.0
                                 ? pheromone_weight(c.lazy->floor() / c.lazy->scale(),
                                                    weights.alpha())
                                 : 0.0;
        const floored_weights floored{weights.data(), weights.eta().data(), floor};
        if constexpr (side_by_side) {
            for (int first = 0; first < ants; first += held) {
                const int count = std::min(held, ants - first);
                team.run(count, [&](int worker, int k) {
                    ant_stream stream(params.seed, iteration, first + k);
                    const auto choose = [&stream](int, std::span<const int> candidates,
                                                  std::span<const double> prefix) {
                        return prefix_pick(candidates, prefix, stream.unit());
                    };
                    ant_walk& out = ant_walks[static_cast<std::size_t>(k)];
                    if (floor > 0.0) {
                        walk_ant_into(walkers.walker(worker), params, budget, floored, choose,
                                      [](int, int) {}, walkers.at(worker), out);
                    } else {
                        walk_ant_into(walkers.walker(worker), params, budget, weights.data(),
                                      choose, [](int, int) {}, walkers.at(worker), out);
                    }
                });
                for (int k = 0; k < count; ++k) {
                    take(ant_walks[static_cast<std::size_t>(k)]);
                }
            }
        } else {
            for (int k = 0; k < ants; ++k) {  // one after another: each ant's steps change the next's
                walk_ant_into(walkers.walker(0), params, budget, weights.data(), c.choose, c.step,
                              walkers.at(0), ant_walks.front());
                take(ant_walks.front());
            }
        }
        done += ants;
        if (params.local_search && !walks.empty()) {
            // The iteration's best walk also takes the shortest way of its
            // corridor joined with the best walk so far's: where the two
            // went different ways, the better parts of each.
            complete_walk* best = &walks.front();
            const double before = keeper.best().found ? keeper.best().length : HUGE_VAL;
            corridor_shortest(net, best->nodes, best->slots, in_corridor,
                              keeper.best().found ? &keeper.best().nodes : nullptr,
                              params.corridor_share, outcome.corridor);
            best->length = slots_length(net, best->slots);
            if (c.credit != nullptr) {
                c.credit->learn(best->slots);
            }
            keeper.offer_simple(best->nodes, best->length);
            if (keeper.best().found && keeper.best().length < before) {
                outcome.corridor.best_walk = true;  // until a walk of the ants does better
            }
        }
        c.end_iteration(walks, keeper.best());
        ++iteration;
        // A moment every `every` iterations, and after the last.
        if (watch != nullptr && (iteration % watch->every == 0 || done >= params.ants)) {
            make_whole();
            tell_moment(*watch, done, outcome.lost, keeper, state);
        }
        if (progress && !progress(done, params.ants)) {
            break;
        }
        if (params.stop_at_optimum && clock.all_met() && keeper.optimal_now()) {
            break;
        }
    }
    make_whole();
    outcome.walks = keeper.walks();
    outcome.walk = keeper.best();
    outcome.optimum_after = keeper.optimum_after();
    outcome.recovered_after = keeper.recovered();
    return outcome;
}

// After a change of the network: the best walk so far of a method measured
// again with the new lengths, or forgotten when it takes a closed edge or
// when the colony starts again.
void remeasure(const network& net, best_so_far& best, bool restart);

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
colony_outcome run_ant_system(const run_context& run);
colony_outcome run_elitist(const run_context& run);
colony_outcome run_rank_based(const run_context& run);
colony_outcome run_max_min(const run_context& run);
colony_outcome run_colony_system(const run_context& run);

// The classic ants, with their best walk kept when `keep_walk` asks or a
// watch looks on (classic.cpp).
colony_outcome run_classic(run_state& state, const run_parameters& params,
                           const colony_progress& progress, std::optional<double> optimum,
                           bool keep_walk, const colony_watch* watch);

}  // namespace colony
