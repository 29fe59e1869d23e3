// What is said about a run: the colony's path, its answer as the report gives
// it (the scout's walk along the strongest reinforced pheromone, or a
// variant's best walk), the exact shortest path it is measured against (Boost.Graph on the
// network's pairs), and many independent runs at once, the trials, with
// their results in trial order. It reads the network and the runs' states and
// decides nothing about how they are shown.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "colony/colony.h"
#include "network/network.h"
#include "paths/paths.h"

namespace colony {

// ---- the colony's path: scout.cpp -------------------------------------------
// Four paths are told apart here and after: the colony's path (colony_path,
// JSON's "best_path"), the colony's answer; the best walk (best_walk, JSON's
// "best_walk"), the shortest complete walk an ant made; the scout's walk
// (shortest_path() of the classic record), which gives the classic colony's
// path; and the exact path (exact_path, JSON's "exact"), the optimum.

// The colony's path as the report gives it: for classic, the scout ant's walk
// from node 0 along the strongest reinforced pheromone; for a variant, its
// best walk.
struct colony_path {
    bool found = false;      // the walk ended on the food node
    std::vector<int> nodes;  // the nodes visited, in order (empty when not found)
    int cost = 0;            // as the console states it (the scout ant's distance)
};

// The scout's walk from `noeud` over any pheromone, as shortest_path walks
// the record: strongest(node, the node before it or -1) names the next node,
// and length(from, to) the length a move adds. Pushes every node it arrives
// at on `path` (a std::vector<int>, or the classic record's stack through
// its own adapter: push_back, back, empty, size, operator[]), until the food
// or until `ttl` runs out; the cost is added to `distance` from the last
// move back to the first, truncated after every addition.
template <class Path, class Strongest, class Length>
void scout_trace(Path& path, int& distance, int& ttl, int noeud, int food,
                 const Strongest& strongest, const Length& length) {
    for (;;) {
        --ttl;
        if (noeud == food || ttl <= 0) {
            path.push_back(noeud);
            break;
        }
        const int index = strongest(noeud, !path.empty() ? path.back() : -1);
        path.push_back(noeud);
        noeud = index;
    }
    // The lengths are added from the last move back to the first.
    for (std::size_t k = path.size() - 1; k-- > 0;) {
        distance = saturate_to_int(static_cast<double>(distance) + length(path[k], path[k + 1]));
    }
}

// The classic colony's path: the scout ant's walk from node 0 over a run's state.
colony_path find_colony_path(const run_state& state);

// A variant's path: its best walk as the report gives it, its nodes and its
// cost as the console states costs (truncated after every addition, from the
// last step back).
colony_path walk_as_path(const network& net, const best_walk& walk);

// ---- one run and its answers: run.cpp ---------------------------------------

// Why a run ended: all its walks were made, its time was up
// (params.time_limit), its best walk was optimal (params.stop_at_optimum), or
// its progress said to stop.
enum class run_end { walks, time, optimum, stopped };
// The name JSON and the study's lines give it: "walks", "time", "optimum", "stopped".
const char* run_end_name(run_end end);

// How close a learned bound came to the distances to the food: its value
// at the anthill over the anthill's distance (none where that is 0 or
// infinite), and among the nodes an ant left that reach the food, how many
// there are and the share whose value is their distance.
struct learned_measure {
    std::optional<double> anthill;
    long long visited = 0;
    std::optional<double> exact_share;
};
// What one colony run gives, the single run's and every trial's alike: what
// the method found, the colony's path, and the run's wall time.
struct run_result {
    unsigned seed = 0;
    colony_outcome outcome;  // ants lost, the best walk, when it reached the optimum, steps
    colony_path path;        // the scout's walk (classic) or the best walk (the variants)
    // The path's length, summed in path order on the network as the run left
    // it (after the changes it met); 0 when no path was found.
    double length = 0.0;
    double seconds = 0.0;              // the colony run's wall time
    run_end stopped = run_end::walks;  // why it ended
    // What the trails learned, at the end: their agreement along the best
    // walk, and along the exact path of the epoch the run ended in (when
    // params.exact_nodes gives it). None for a walk of fewer than two nodes.
    std::optional<double> agreement;
    std::optional<double> exact_agreement;
    // With learning, measured against the distances to the food of the
    // epoch the run ended in (params.food_distances).
    std::optional<learned_measure> learned;
};

learned_measure measure_learned(const std::vector<double>& values, const std::vector<char>& visited,
                                const std::vector<double>& distance);

// The trails' agreement along a path: the share of its nodes before the
// last whose strongest open out-edge (its pheromone above every other's, or
// the node's only one) leads to the path's next node; none for a path of
// fewer than two nodes (agreement.cpp).
std::optional<double> trail_agreement(const run_state& state, const std::vector<int>& nodes);

// Runs the colony on `state` by params' method (as run_method does, with its
// progress, optimum, keep_walk and watch) and reads the colony's path. With
// params.time_limit, the run stops at the first report of progress past it.
run_result run_once(run_state& state, const run_parameters& params, const colony_progress& progress,
                    const std::optional<double>& optimum, bool keep_walk,
                    const colony_watch* watch);

// ---- the exact shortest path: exact.cpp -------------------------------------

// The shortest path from node 0 to the food along the ant edges of finite
// length, the lexicographically smallest among equals; by Dijkstra, or
// Bellman-Ford when a length is negative.
struct exact_path {
    bool found = false;
    std::vector<int> nodes;
    double cost = 0.0;   // the sum of the lengths, in path order
    std::string reason;  // when not found: "the food cannot be reached", "not
                         // enough memory", ...; when found with a cost that is
                         // not finite: why

    // The cost a colony is measured against: the cost when it is finite.
    std::optional<double> optimum() const;
};
exact_path find_exact_path(const network& net);

// ---- many colonies at once: trials.cpp -------------------------------------

// Watches one trial's run as it goes (for a trace or a report): made for
// each trial by the plan, in the trial's thread, and handed back with the
// trial's result.
class trial_watcher {
  public:
    virtual ~trial_watcher() = default;
    virtual void see(const colony_moment& moment) = 0;
};

// One independent colony run: exactly the single run with its seed.
struct trial_result {
    run_result run;
    std::shared_ptr<trial_watcher> watcher;  // the plan's, when it makes them
};

// The seed of trial i of a block that starts at `first`: first + i, modulo
// 2^32, skipping 0, which the C library takes for 1. K trials are thus K
// different colonies.
inline unsigned trial_seed(unsigned first, int i) {
    const std::uint64_t at = std::uint64_t{first} + static_cast<std::uint64_t>(i);
    if (first == 0) {
        return static_cast<unsigned>(at + 1);
    }
    return static_cast<unsigned>(at < (std::uint64_t{1} << 32) ? at : at + 1);
}

struct trial_plan {
    int trials = 1;
    run_parameters params;          // trial i has the seed trial_seed(params.seed, i)
    int jobs = 1;                   // threads; at most one per trial
    std::optional<double> optimum;  // the exact cost, for each trial's optimum_after
    bool keep_walk = true;          // classic: keep each trial's best walk (run_method)
    // Asked between ants and between trials; true stops the trials.
    std::function<bool()> stop = nullptr;
    // Given each trial's result, in trial order, one call at a time.
    std::function<void(int trial, const trial_result& result)> result = nullptr;
    // Makes trial i's watcher (called from the trials' threads), told of its
    // moments every `watch_every` ants of a classic run.
    std::function<std::shared_ptr<trial_watcher>(int trial)> watcher = nullptr;
    long long watch_every = 1;
};

// Runs the plan's trials on `jobs` threads sharing the network; each thread
// owns one run state at a time. The results are handed to plan.result in
// trial order as they complete; at most a few per thread wait for an earlier
// one, so memory does not grow with the number of trials. False when the
// trials were stopped or memory ran out (then one line says so on standard
// error).
bool run_trials(const network& net, const trial_plan& plan);

// ---- the trials' summary: trials_summary.cpp ---------------------------------

// Lengths in a total order: NaN after every number.
struct length_order {
    bool operator()(double a, double b) const {
        return std::isnan(a) ? false : std::isnan(b) || a < b;
    }
};

// The exact path each trial is measured against: that of the network as the
// trial left it, after the epochs of changes it met (index 0: none met).
class exact_by_epoch {
  public:
    // `first`: the exact path before any change (null without --exact);
    // `epochs`: each epoch's.
    exact_by_epoch(const exact_path* first, std::span<const exact_path> epochs)
        : first_(first), epochs_(epochs) {}
    // Null without --exact.
    const exact_path* after(std::size_t met) const {
        if (first_ == nullptr || met == 0 || epochs_.empty()) {
            return first_;
        }
        return &epochs_[std::min(met, epochs_.size()) - 1];
    }
    const exact_path* of(const run_result& r) const {
        return after(r.outcome.recovered_after.size());
    }

  private:
    const exact_path* first_;
    std::span<const exact_path> epochs_;
};

// How far a length lies above the optimum, in percent of it (a positive optimum).
inline double gap_percent(double length, double optimum) {
    return (length - optimum) / optimum * 100.0;
}

// The median of n values given in ascending order as (value, count) pairs:
// the middle one, or the mid-point of the two middle ones for an even count
// (without overflow between two finite values).
template <class Counted>
double median_of_counted(const Counted& counted, long long n) {
    const long long low = (n - 1) / 2;
    const long long high = n / 2;
    double low_value = 0.0;
    double high_value = 0.0;
    long long seen = 0;
    for (const auto& [value, count] : counted) {
        const auto many = static_cast<long long>(count);
        if (low >= seen && low < seen + many) {
            low_value = static_cast<double>(value);
        }
        if (high >= seen && high < seen + many) {
            high_value = static_cast<double>(value);
            break;
        }
        seen += many;
    }
    return std::midpoint(low_value, high_value);
}

// The median of the values, NaN of none.
double median_of(std::vector<double> values);

// What the summary needs of the trials, gathered as they come: a few bytes
// per distinct length, not per trial. The lengths are the paths' sums in
// path order on the network as each trial left it, the measure the exact
// cost is given in; each trial is measured against the optimum of the last
// epoch it met.
class trials_summary {
  public:
    explicit trials_summary(const exact_by_epoch& exact) : exact_(exact) {}

    void add(const run_result& r);

    // The exact path most trials are measured against: that of the epoch
    // most of them ended in (the later one of equal counts).
    const exact_path* usual_exact() const;
    // True when the trials did not all end in one epoch.
    bool mixed_epochs() const { return ended_in_.size() > 1; }

    long long trials() const { return trials_; }
    long long walked() const { return walked_; }
    long long reached() const { return reached_; }
    // The median of the walks after which the trials that reached the optimum did.
    double median_optimum_after() const;
    // The median of their runs' seconds: the seconds to the optimum where
    // each run stopped there.
    double median_optimum_seconds() const;
    // The trials that recovered epoch k's optimum, and their median walks to it.
    long long recovered(std::size_t k) const;
    double median_recovered_after(std::size_t k) const;
    // Why the runs ended: "walks", "time", ... -> trials.
    const std::map<std::string, long long>& stopped() const { return stopped_; }
    long long found() const { return found_; }
    long long optimal() const { return optimal_; }
    double best() const { return lengths_.begin()->first; }
    double worst() const { return lengths_.rbegin()->first; }
    double mean_gap() const { return gapped_ > 0 ? gaps_ / static_cast<double>(gapped_) : 0.0; }
    // The trails' mean agreement at the end, along the best walks and along
    // the exact paths, over the trials that measured it; none where none did.
    std::optional<double> mean_agreement() const { return agreement_.mean(); }
    std::optional<double> mean_exact_agreement() const { return exact_agreement_.mean(); }
    bool gapped() const { return gapped_ > 0; }

    // The median of the found lengths: the middle one, or the mean of the two
    // middle ones for an even count.
    double median() const;

  private:
    const exact_by_epoch& exact_;
    long long trials_ = 0;
    long long found_ = 0;
    std::map<double, long long, length_order> lengths_;  // length -> trials whose path has it
    long long optimal_ = 0;                              // with --exact
    double gaps_ = 0.0;     // percent, summed, with --exact and a positive optimum
    long long gapped_ = 0;  // the trials summed in gaps_
    // A mean gathered as the trials come.
    struct running_mean {
        double sum = 0.0;
        long long n = 0;
        void add(const std::optional<double>& v) {
            if (v) {
                sum += *v;
                ++n;
            }
        }
        std::optional<double> mean() const {
            return n > 0 ? std::optional<double>(sum / static_cast<double>(n)) : std::nullopt;
        }
    };
    running_mean agreement_;
    running_mean exact_agreement_;
    std::map<std::size_t, long long> ended_in_;  // epochs met -> trials
    long long walked_ = 0;                       // trials in which an ant walked a path to the food
    long long reached_ = 0;                      // trials whose best walk reached the optimum
    std::map<long long, long long> optimum_walks_;  // walks to the optimum -> trials
    std::map<double, long long> optimum_seconds_;   // those trials' seconds -> trials
    std::map<std::string, long long> stopped_;
    std::vector<std::map<long long, long long>> recovered_;  // by epoch: walks -> trials
    std::map<long long, long long> no_walks_;
};

}  // namespace colony
