// A colony run: the walks and their outcome, the moments a watcher sees, and
// run_method, which runs the parameters' method (classic.cpp, methods.cpp).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "colony/parameters.h"
#include "colony/state.h"

namespace colony {

// An ant that has taken this many steps without reaching the food is lost.
constexpr int max_walk_steps = 1000000;

// The deposit of a successful walk: 1.0 / distance.
double pheromone_depose(double distance);

// Told how many of the ants have walked, every few thousand steps; the colony
// itself shows nothing. Returning false stops the run before the next ant.
using colony_progress = std::function<bool(long long done, long long total)>;

// The shortest complete walk an ant made, its cycles erased: its nodes, its
// length (the sum of its lengths in path order, not truncated) and the walks
// done when it was found.
struct best_walk {
    bool found = false;
    std::vector<int> nodes;
    double length = 0.0;
    long long after = 0;
    double seconds = 0.0;  // the colony's seconds from its start when the walk was found
};

// What a colony run found beyond its pheromone.
struct colony_outcome {
    int lost = 0;
    best_walk walk;
    // The walks after which the best walk first had the length `optimum`
    // (when one was given), or -1 when it never did.
    long long optimum_after = -1;
    long long steps = 0;  // the moves of all walks (a variant's backing up included)
    long long walks = 0;  // the walks made: fewer than asked when the run was stopped
    // By epoch of params.changes, those that began: the walks from the change
    // until the best walk had the epoch's optimum, or -1 when it never did
    // (or no optimum was given).
    std::vector<long long> recovered_after;
    // The local search's corridor: which part of the answer it found.
    struct corridor_tally {
        long long searches = 0;  // one an iteration, over its best walk
        long long improved = 0;  // those that replaced the walk by a shorter one
        double settled = 0.0;    // the corridors' nodes, summed
        bool best_walk = false;  // the best walk was last improved by a corridor
        // A corridor's nodes, on average; none before a search.
        std::optional<double> mean_nodes() const {
            return searches > 0 ? std::optional<double>(settled / static_cast<double>(searches))
                                : std::nullopt;
        }
    } corridor;
    // With learning: each node's learned distance to the food at the end,
    // and which nodes an ant left (empty without).
    struct learned_values {
        std::vector<double> values;
        std::vector<char> visited;
    } learned;
};

// A moment of a run, as a trace or a report that plays the run sees it: after
// every iteration of a variant, after every `every` ants of classic and after
// its last one.
struct colony_moment {
    long long walks = 0;                   // walks done
    int lost = 0;                          // ants lost so far
    std::optional<double> iteration_best;  // the shortest complete walk since the moment before
    std::optional<double> mean_hops;       // the mean moves of the complete walks since then
    const best_walk* best = nullptr;       // the best walk so far
    const run_state* state = nullptr;      // the pheromone now
    int epoch = 0;                         // the changes met so far
    // With learning: each node's learned distance to the food, and which
    // nodes an ant left; null without.
    const std::vector<double>* learned = nullptr;
    const std::vector<char>* visited = nullptr;
};

// Who watches a run, and how often.
struct colony_watch {
    long long every = 1;  // the ants (classic) or iterations (variants) between two moments
    std::function<void(const colony_moment&)> moment;
};

// What one classic ant's walk carries: its distance (on entry where it
// starts, on return where it ended) and whether it deposited.
struct classic_ant {
    int distance = 0;
    bool deposited = false;
};
// Walks the ant from `from`, drawing from and updating `state` as the
// classic ants walk: 0 when it reached the food, 1 when it was lost.
int walk_ant(run_state& state, int from, double rate, classic_ant& ant);

// A colony run by the parameters' method, drawing from and updating `state`.
// classic sends params.ants ants, one after another, from node 0: each walk
// ends at the food or is lost (when the choice returns the ant's own node,
// when it stands on a node from which the food cannot be reached, after
// max_walk_steps steps, or when its total cost leaves the int range); a
// successful walk updates every step it took, last step first, with
// ((1.0 - rate) * old) + 1.0 / total. The variants follow their own rules.
// The variants always keep their best walk, which is their result; classic
// keeps it only when `keep_walk` asks, since erasing every walk's cycles
// costs a tenth of its run. `optimum`, when given, is the exact cost the best walk is
// measured against. A `watch` is told of the run's moments (classic then
// keeps its best walk too); a run that ends before its first moment (no ant
// can walk) gives one at its end.
colony_outcome run_method(run_state& state, const run_parameters& params,
                          const colony_progress& progress = nullptr,
                          const std::optional<double>& optimum = std::nullopt,
                          bool keep_walk = true, const colony_watch* watch = nullptr);

}  // namespace colony
