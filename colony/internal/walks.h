// What the colony methods share beyond the public header: the keeper of the
// best walk (keeper.h), the variants' walk (walker.h), their deposits and
// choice weights (deposits.h), the changes as a run meets them (changes.h),
// an iteration's ants and the local search (ant_walking.h), and here the
// iterations that join them.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "colony/choice.h"
#include "colony/colony.h"
#include "internal/ant_walking.h"
#include "internal/changes.h"
#include "internal/deposits.h"
#include "internal/keeper.h"
#include "internal/walker.h"

namespace colony {

// One complete walk of an iteration: its nodes and slots, and its length.
struct complete_walk {
    std::vector<int> nodes;
    std::vector<int> slots;
    double length;
};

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

// What a variant's run is given: its state, its parameters, who is told of
// its progress and its moments, the optimum it is measured against, and the
// bound its weights read (learning, with params.learn), which iterate keeps.
struct run_context {
    run_state& state;
    const run_parameters& params;
    const colony_progress& progress;
    std::optional<double> optimum;
    const colony_watch* watch;
    goal_values* goal = nullptr;
};

// The bound the run's weights read: its goal values', or the parameters'.
inline std::span<const double> bound_of(const run_context& run) {
    return run.goal != nullptr ? run.goal->values() : given_bound(run.state.net(), run.params);
}

// What every variant starts from: the network, its heuristic weights and
// the trails' levels.
struct variant_ground {
    const network& net;
    std::vector<double> eta;
    double* levels;
};
inline variant_ground ground_of(const run_context& run) {
    variant_ground ground{run.state.net(), {}, run.state.levels()};
    heuristic_weights_into(ground.net, run.params, bound_of(run), ground.eta);
    return ground;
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
// Its rules' types from the rules given (compilers without the deduction of
// an aggregate's arguments need these).
template <class Choose, class Step, class Passed, class EndIteration, class Changed>
iteration_context(run_context, choice_weights&, Choose, Step, Passed, EndIteration, Changed)
    -> iteration_context<Choose, Step, Passed, EndIteration, Changed>;
template <class Choose, class Step, class Passed, class EndIteration, class Changed>
iteration_context(run_context, choice_weights&, Choose, Step, Passed, EndIteration, Changed,
                  walk_credit*) -> iteration_context<Choose, Step, Passed, EndIteration, Changed>;
template <class Choose, class Step, class Passed, class EndIteration, class Changed>
iteration_context(run_context, choice_weights&, Choose, Step, Passed, EndIteration, Changed,
                  walk_credit*, lazy_levels*)
    -> iteration_context<Choose, Step, Passed, EndIteration, Changed>;

// The iteration's best walk also takes the shortest way of its corridor
// joined with the best walk so far's: where the two went different ways,
// the better parts of each. The tally says whether the best walk so far is
// now the corridor's.
inline void search_corridor(const network& net, const run_parameters& params, complete_walk& best,
                            walk_keeper& keeper, std::vector<int>& in_corridor,
                            colony_outcome& outcome, walk_credit* credit) {
    const double before = keeper.best().found ? keeper.best().length : HUGE_VAL;
    corridor_shortest(net, best.nodes, best.slots, in_corridor,
                      keeper.best().found ? &keeper.best().nodes : nullptr, params.corridor_share,
                      outcome.corridor);
    best.length = slots_length(net, best.slots);
    if (credit != nullptr) {
        credit->learn(best.slots);
    }
    keeper.offer_simple(best.nodes, best.length);
    if (keeper.best().found && keeper.best().length < before) {
        outcome.corridor.best_walk = true;  // until a walk of the ants does better
    }
}

// What a method's run does when the network has changed under it: the
// trails evened around the change (kept) or started again, the bound's
// values made sound for the new network, the method's own reading of it,
// the rest deposit's ways forgotten and every weight read again.
template <class Context>
void meet_change(Context& c, const change_clock& clock) {
    const bool restart = c.run.params.restart_on_change;
    if (!restart) {
        even_trails_around(c.run.state, clock.changed());
    }
    if (c.run.goal != nullptr) {
        c.run.goal->changed(clock.fell(), restart, clock.met());
    }
    c.changed(restart);
    if (c.credit != nullptr) {
        c.credit->forget();
    }
    c.weights.refresh();
}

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
    if (std::optional<colony_outcome> at_once = outcome_without_steps(net, params, c.run.optimum)) {
        return *at_once;
    }
    colony_outcome outcome;
    walk_keeper keeper(net, c.run.optimum);
    change_clock clock(params);
    ant_walking walking(c, net);
    std::vector<int> in_corridor(static_cast<std::size_t>(net.num()), 0);
    std::vector<complete_walk> walks;
    // An ant's walk taken in, in the ants' order.
    goal_values* const goal =
        c.run.goal != nullptr && c.run.goal->learning() ? c.run.goal : nullptr;
    const auto take = [&](ant_walk& w) {
        keeper.count_walk();
        outcome.steps += w.moves;
        if (goal != nullptr) {
            goal->take(w.learned);
        }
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
            meet_change(c, clock);
            walking.refresh();
        }
        const int ants = std::min(std::max(1, params.colony_size), params.ants - done);
        walks.clear();
        walking.walk(ants, iteration, take);
        if (goal != nullptr) {  // what the iteration's ants learned, for the next
            goal->settle([&](int s, double weight) { weights.set_eta(s, weight); });
        }
        done += ants;
        if (params.local_search && !walks.empty()) {
            search_corridor(net, params, walks.front(), keeper, in_corridor, outcome, c.credit);
        }
        c.end_iteration(walks, keeper.best());
        ++iteration;
        // A moment every `every` iterations, and after the last.
        if (watch != nullptr && (iteration % watch->every == 0 || done >= params.ants)) {
            make_whole();
            tell_moment(*watch, done, outcome.lost, keeper, state, goal);
        }
        if (progress && !progress(done, params.ants)) {
            break;
        }
        if (params.stop_at_optimum && clock.all_met() && keeper.optimal_now()) {
            break;
        }
    }
    make_whole();
    close_outcome(outcome, keeper, goal);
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
auto on_change(const run_context& run, std::vector<double>& eta, best_so_far* best,
               const StartTrails& start_trails) {
    return [&run, &eta, best, &start_trails](bool restart) {
        const network& net = run.state.net();
        heuristic_weights_into(net, run.params, bound_of(run), eta);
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
colony_outcome run_lrta(const run_context& run);

// The classic ants, with their best walk kept when `keep_walk` asks or a
// watch looks on (classic.cpp). On a graph of `records_from` ant edges or
// more they walk on records of their own (classic_records.h), to the same
// bits: from 2^18, where a step's loads leave the caches (10 MiB of records).
inline constexpr std::size_t classic_records_from = std::size_t{1} << 18;
colony_outcome run_classic(run_state& state, const run_parameters& params,
                           const colony_progress& progress, std::optional<double> optimum,
                           bool keep_walk, const colony_watch* watch,
                           std::size_t records_from = classic_records_from);

}  // namespace colony
