// An iteration's ants as the variants walk them: each ant's walk and its
// local search, the walkers of a team of threads, and the walks of an
// iteration side by side or one after another; the local search's entry
// points (local_search.cpp).
#pragma once

#include <algorithm>
#include <span>
#include <type_traits>
#include <vector>

#include "colony/colony.h"
#include "internal/deposits.h"
#include "internal/walker.h"
#include "sys/threads.h"

namespace colony {

// The local search (local_search.cpp).

// Shortens a simple walk by its own shortcuts: wherever an edge (of
// positive length) leads from a node of the walk to a later one, and is
// shorter than the stretch of the walk it skips, the walk takes it. One pass
// goes from the start and, at each node, jumps along the shortcut that saves
// most; passes repeat until none saves anything. Only nodes already on the
// walk are used. `at` is a work area of V entries, all 0, left so.
void shorten(const network& net, std::vector<int>& nodes, std::vector<int>& slots,
             const zeroed_array<int>& at);

// The shortest way from node 0 to the food within the walk's corridor: its
// nodes (and those of `also`) and the nodes up to corridor_width edges away,
// the corridor growing ring by ring while it holds fewer than
// corridor_cap_per_node times the walks' nodes. Replaces the walk when that
// is shorter. `in` is a work area of V entries, all 0, left so (a corridor
// node's place in it plus one while the search runs). (One edge
// wide, a road graph's near-optimal walk kept its detour of two blocks
// more often than not: with three, sixteen far pairs on six road-like and
// two geometric graphs went from 132 to 153 trials of 160 optimal.)
inline constexpr int corridor_width = 3;
inline constexpr std::size_t corridor_cap_per_node = 16;
// `share`: the corridor's cap as a share of the nodes; `tally` counts the
// search, its nodes and whether it replaced the walk.
void corridor_shortest(const network& net, std::vector<int>& nodes, std::vector<int>& slots,
                       std::vector<int>& in, const std::vector<int>* also, double share,
                       colony_outcome::corridor_tally& tally);

// The length of a walk of ant edges by its slots, summed in path order: the
// same bits as path_length over its nodes, without a search per step.
inline double slots_length(const network& net, const std::vector<int>& slots) {
    double sum = 0.0;
    for (const int s : slots) {
        sum = sum + net.edge_lengths()[s];
    }
    return sum;
}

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
    // With learning: the values at the nodes the ant left, reached or not.
    std::vector<std::pair<int, double>> learned;
};

// One ant's walk into `out`, with `at` the local search's work area.
template <class Weights, class Choose, class Step>
void walk_ant_into(simple_walker& walker, const run_parameters& params, long long budget,
                   const Weights& weights, Choose&& choose, Step&& step,
                   const zeroed_array<int>& at, ant_walk& out) {
    out.reached = walker.walk(budget, weights, choose, step);
    out.moves = walker.moves();
    if (walker.learning()) {
        walker.hand_over(out.learned);
    }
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
                int workers, goal_values* learned)
        : ground_(net, params.candidates, &eta) {
        for (int w = 0; w < workers; ++w) {
            walkers_.emplace_back(ground_, learned);
            // Zeroed pages: a worker pays for the nodes its walks touch.
            at_.emplace_back(params.local_search ? static_cast<std::size_t>(net.num()) : 0);
        }
    }
    void refresh() { ground_.refresh(); }
    simple_walker& walker(int worker) { return walkers_[static_cast<std::size_t>(worker)]; }
    const zeroed_array<int>& at(int worker) { return at_[static_cast<std::size_t>(worker)]; }

  private:
    walk_ground ground_;
    std::vector<simple_walker> walkers_;
    std::vector<zeroed_array<int>> at_;
};

// The walks of an iteration's ants, handed on in the ants' order: side by
// side on a team of threads, each ant on its own stream, for a method whose
// `choose` is own_streams; else one after another by the method's own
// choose and step, each ant's steps changing what the next one sees.
template <class Context>
class ant_walking {
  public:
    static constexpr bool side_by_side = std::is_same_v<decltype(Context::choose), own_streams>;

    ant_walking(Context& c, const network& net)
        : c_(&c),
          team_(side_by_side ? std::clamp(c.run.params.threads, 1, colony_size(c)) : 1),
          walkers_(net, c.run.params, c.weights.eta(), team_.size(), c.run.goal),
          // A few walks per worker at once, so that an iteration of many ants
          // on a large graph holds a few walks, not all of them.
          held_(side_by_side && team_.size() > 1 ? std::min(colony_size(c), 4 * team_.size()) : 1),
          ant_walks_(static_cast<std::size_t>(held_)),
          budget_(walk_budget(net)) {}

    // After a change of the network.
    void refresh() { walkers_.refresh(); }

    // The `ants` ants of iteration `iteration`, each walk handed to take(ant_walk&).
    template <class Take>
    void walk(int ants, long long iteration, Take&& take) {
        const run_parameters& params = c_->run.params;
        const choice_weights& weights = c_->weights;
        if constexpr (side_by_side) {
            // Above a floor, an edge's weight is read as the floor's where that is more.
            const lazy_levels* lazy = c_->lazy;
            const double floor =
                lazy != nullptr && lazy->floor() > 0.0
                    ? pheromone_weight(lazy->floor() / lazy->scale(), weights.alpha())
                    : 0.0;
            const floored_weights floored = weights.floored(floor);
            const plain_weights plain = weights.plain();
            for (int first = 0; first < ants; first += held_) {
                const int count = std::min(held_, ants - first);
                team_.run(count, [&](int worker, int k) {
                    ant_stream stream(params.seed, iteration, first + k);
                    const auto choose = [&stream](int, std::span<const int> candidates,
                                                  std::span<const double> prefix) {
                        return prefix_pick(candidates, prefix, stream.unit());
                    };
                    ant_walk& out = ant_walks_[static_cast<std::size_t>(k)];
                    simple_walker& walker = walkers_.walker(worker);
                    if (floor > 0.0) {
                        walk_ant_into(
                            walker, params, budget_, floored, choose, [](int, int) {},
                            walkers_.at(worker), out);
                    } else {
                        walk_ant_into(
                            walker, params, budget_, plain, choose, [](int, int) {},
                            walkers_.at(worker), out);
                    }
                });
                for (int k = 0; k < count; ++k) {
                    take(ant_walks_[static_cast<std::size_t>(k)]);
                }
            }
        } else {
            for (int k = 0; k < ants; ++k) {
                walk_ant_into(walkers_.walker(0), params, budget_, weights.plain(), c_->choose,
                              c_->step, walkers_.at(0), ant_walks_.front());
                take(ant_walks_.front());
            }
        }
    }

  private:
    static int colony_size(const Context& c) { return std::max(1, c.run.params.colony_size); }

    Context* c_;
    thread_team team_;
    ant_walkers walkers_;
    int held_;
    std::vector<ant_walk> ant_walks_;
    long long budget_;
};

}  // namespace colony
