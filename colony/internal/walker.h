// The variants' walk: a simple path built with backtracking, their
// heuristic weights, and the roulette that chooses by tau^alpha * eta^beta.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "colony/choice.h"
#include "colony/colony.h"
#include "internal/learned.h"
#include "sys/sys.h"

namespace colony {

// The variants' view of the graph for one run: for every ant edge of positive
// length, its heuristic weight to the power beta, (1 / length)^beta by
// default, the goal's weight (goal_weight) by `bound` where it holds one value
// per node; 0 for the others, which their ants never take.
// Into `eta`, whose storage it reuses: a run that meets a change holds one
// array of them, not two.
inline void heuristic_weights_into(const network& net, const run_parameters& params,
                                   std::span<const double> bound, std::vector<double>& eta) {
    const double beta = params.beta;
    eta.assign(net.edge_count(), 0.0);
    const bool goal = bound.size() == static_cast<std::size_t>(net.num());
    for (int u = 0; u < net.num(); ++u) {
        for (int s = net.edge_first(u); s < net.edge_first(u + 1); ++s) {
            const double length = net.edge_lengths()[s];
            if (!(length > 0.0 && std::isfinite(length))) {
                continue;
            }
            if (!goal) {
                const double inverse = 1.0 / length;
                eta[static_cast<std::size_t>(s)] = beta == 1.0 ? inverse : std::pow(inverse, beta);
                continue;
            }
            const auto v = static_cast<std::size_t>(net.edge_targets()[s]);
            eta[static_cast<std::size_t>(s)] =
                goal_weight(length, length + bound[v], bound[static_cast<std::size_t>(u)],
                            params.goal_share, beta);
        }
    }
}
// The goal's bound as the parameters give it, or none.
inline std::span<const double> given_bound(const network& net, const run_parameters& params) {
    return params.heuristic == heuristic_kind::goal &&
                   params.goal_bound.size() == static_cast<std::size_t>(net.num())
               ? params.goal_bound
               : std::span<const double>();
}
inline std::vector<double> heuristic_weights(const network& net, const run_parameters& params) {
    std::vector<double> eta;
    heuristic_weights_into(net, params, given_bound(net, params), eta);
    return eta;
}

// What the variants' ants walk on, shared by every ant of a run and read
// alone while they walk: by slot, the edge's target where an ant may take
// it (an ant edge of positive length to a node from which the food can be
// reached), else -1; with candidate lists (`candidates` above 0), each
// node's `candidates` edges of the largest eta (the lower slot first among
// equals) are its list, the slots by node in the order the lists take them.
class walk_ground {
  public:
    explicit walk_ground(const network& net, int candidates = 0,
                         const std::vector<double>* eta = nullptr)
        : net_(&net), target_(net.edge_count(), -1), lists_(candidates), eta_(eta) {
        for (int v = 0; v < net.num(); ++v) {
            degree_ = std::max(degree_, net.edge_first(v + 1) - net.edge_first(v));
        }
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

    const network& net() const { return *net_; }
    const int* targets() const { return target_.data(); }
    // With lists: the slots by node, each node's list first, and where each list ends.
    const std::vector<int>& order() const { return order_; }
    int list_end(int v) const { return list_end_[static_cast<std::size_t>(v)]; }
    int degree() const { return degree_; }  // the largest out-degree, at least 1

  private:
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
    std::vector<int> target_;
    int lists_;  // the candidate lists' length (0: none)
    const std::vector<double>* eta_;
    int degree_ = 1;
    std::vector<int> order_;
    std::vector<int> list_end_;
};

// One ant of a variant: a simple path from node 0, one step at a time, on
// its ground. From the node it stands on it may take an edge of the ground
// to a node not on its path and not found a dead end; where there is none
// it backs up one node and marks the dead end. It is lost when it backs up
// past node 0 or has made `budget` moves. With candidate lists, the ant
// chooses among the list's free edges, and among the node's other edges
// only when every edge of the list is taken. Each ant walking at the same
// time has a walker of its own; they share the ground. With `learned`
// values that learn, the ant raises each node's value as it leaves it
// (forwards or backing up) to the lowest L + h(v) over the node's edges of
// the ground, whether it may enter v or not (ant_learning).
class simple_walker {
  public:
    explicit simple_walker(const walk_ground& ground, goal_values* learned = nullptr)
        : ground_(&ground),
          candidates_(static_cast<std::size_t>(ground.degree())),
          prefix_(static_cast<std::size_t>(ground.degree())) {
        const auto n = static_cast<std::size_t>(ground.net().num());
        if (learned != nullptr && learned->learning()) {
            learning_ = ant_learning(*learned, n);
            blocked_slots_.resize(static_cast<std::size_t>(ground.degree()));
        } else {
            blocked_ = zeroed_array<unsigned>(n);
        }
    }

    // Walks with choose(at, candidates, prefix) naming the slot to take
    // among the candidate slots, prefix[k] the sum of weights[] over the
    // first k + 1 of them, in order; `step(from, slot)` is told of every step
    // forward. Returns true when the food was reached; nodes() is then the path.
    // `weights[s]` is the weight of slot s: a plain array, or floored_weights.
    template <class Weights, class Choose, class Step>
    bool walk(long long budget, const Weights& weights, Choose&& choose, Step&& step) {
        ++stamp_;
        if (learning_.on()) {
            learning_.begin(stamp_);
            return walk_on(learning_.marks(), budget, weights, choose, step);
        }
        return walk_on(blocked_.data(), budget, weights, choose, step);
    }

    const network& net() const { return ground_->net(); }
    const std::vector<int>& nodes() const { return path_; }
    const std::vector<int>& slots() const { return slots_; }
    long long moves() const { return moves_; }  // of the last walk, forward and back
    bool learning() const { return learning_.on(); }
    // With learning: the last walk's nodes left and their values.
    void hand_over(std::vector<std::pair<int, double>>& out) { learning_.hand_over(out); }

  private:
    // The walk on its marks: a node holds the walk's stamp once it is on the
    // walk's path or found a dead end, so that a new walk starts with none
    // blocked (zeroed pages: touched where the walk goes). A learning ant's
    // marks hold its own values too, on the line the blocked check loads.
    template <class Mark, class Weights, class Choose, class Step>
    bool walk_on(Mark* marks, long long budget, const Weights& weights, Choose&& choose,
                 Step&& step) {
        path_.assign(1, 0);
        slots_.clear();
        stamp_of(marks, 0) = stamp_;
        const walk_ground& ground = *ground_;
        const int food = ground.net().food();
        const int* first = ground.net().edge_firsts();
        const std::vector<int>& order = ground.order();
        const int* target = ground.targets();
        moves_ = 0;
        for (; path_.back() != food; ++moves_) {
            if (moves_ >= budget) {
                return false;
            }
            const int at = path_.back();
            std::size_t count = 0;
            double total = 0.0;
            if (order.empty()) {
                for (int s = first[at]; s < first[at + 1]; ++s) {
                    consider(s, target, marks, weights, count, total);
                }
            } else {  // the list first, the node's other edges when it is all taken
                const int cut = ground.list_end(at);
                for (int k = first[at]; k < cut; ++k) {
                    consider(order[static_cast<std::size_t>(k)], target, marks, weights, count,
                             total);
                }
                if (count == 0) {
                    for (int k = cut; k < first[at + 1]; ++k) {
                        consider(order[static_cast<std::size_t>(k)], target, marks, weights, count,
                                 total);
                    }
                }
            }
            if constexpr (std::is_same_v<Mark, learning_mark>) {
                learning_.leave(at, lowest_arc(at, first, target, marks));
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
            const int to = target[slot];
            stamp_of(marks, to) = stamp_;
            if constexpr (std::is_same_v<Mark, learning_mark>) {
                // Its value, arcs and lengths are read next.
                learning_.expect(to, first[to], ground.net().edge_lengths());
            }
            path_.push_back(to);
            slots_.push_back(slot);
        }
        return true;
    }

    // The lowest L + h(v) over the ground's edges out of `at`, h as this ant
    // knows it: its own value at a node it stood on (which it has blocked).
    // That is never below the iteration's, so a blocked node's own value is
    // read only where the iteration's arc is below the lowest of the others:
    // the same lowest, with fewer loads.
    double lowest_arc(int at, const int* first, const int* target, const learning_mark* marks) {
        const double* arcs = learning_.arcs();
        double lowest = HUGE_VAL;
        std::size_t held = 0;
        for (int s = first[at]; s < first[at + 1]; ++s) {
            const int to = target[s];
            if (to < 0) {
                continue;
            }
            if (marks[to].stamp == stamp_) {
                blocked_slots_[held++] = s;
            } else {
                lowest = std::min(lowest, arcs[s]);
            }
        }
        const double* lengths = ground_->net().edge_lengths();
        for (std::size_t k = 0; k < held; ++k) {
            const int s = blocked_slots_[k];
            if (arcs[s] < lowest) {
                lowest = std::min(lowest, learning_.arc(s, target[s], lengths[s]));
            }
        }
        return lowest;
    }

    static unsigned& stamp_of(unsigned* marks, int v) { return marks[v]; }
    static unsigned& stamp_of(learning_mark* marks, int v) { return marks[v].stamp; }
    static unsigned stamp_of(const unsigned* marks, int v) { return marks[v]; }
    static unsigned stamp_of(const learning_mark* marks, int v) { return marks[v].stamp; }

    // Slot s joins the candidates when an ant may take it to a free node.
    template <class Mark, class Weights>
    void consider(int s, const int* target, const Mark* marks, const Weights& weights,
                  std::size_t& count, double& total) {
        const int to = target[s];
        if (to >= 0 && stamp_of(marks, to) != stamp_) {
            total += weights[s];
            candidates_[count] = s;
            prefix_[count] = total;
            ++count;
        }
    }

    const walk_ground* ground_;
    zeroed_array<unsigned> blocked_;  // without learning: the marks
    unsigned stamp_ = 0;
    long long moves_ = 0;
    std::vector<int> path_;
    std::vector<int> slots_;
    std::vector<int> candidates_;  // the node's candidates, as many as its out-degree at most
    std::vector<double> prefix_;
    ant_learning learning_;           // with learning: the marks, its own values beside
    std::vector<int> blocked_slots_;  // with learning: a node's edges to blocked nodes
};

// A slot's choice weight beside its heuristic weight eta: a walk that reads
// both (above a floor) reads one place.
struct weight_cell {
    double weight;
    double eta;
};

// The choice weights as a walk reads them (choice_weights): as they are,
// or, for the levels kept lazily above a floor (lazy_levels), the floor's
// weight times eta where that is more.
struct plain_weights {
    const weight_cell* cells;
    double operator[](int s) const { return cells[s].weight; }
};
struct floored_weights {
    const weight_cell* cells;
    double floor;  // the floor's weight, pheromone_weight(floor / scale, alpha)
    double operator[](int s) const { return std::max(cells[s].weight, floor * cells[s].eta); }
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

// An ant's own generator, for the methods whose ants walk side by side: a
// SplitMix64 stream (Steele, Lea and Flood) from the run's seed, the
// iteration and the ant's place in it, so that what an ant draws does not
// depend on which thread walks it, nor on which walks before it.
class ant_stream {
  public:
    ant_stream(unsigned seed, long long iteration, int ant)
        : state_(mix(mix(mix(seed) + static_cast<std::uint64_t>(iteration)) +
                     static_cast<std::uint64_t>(ant))) {}
    // A draw in [0, 1), of 53 bits.
    double unit() {
        state_ += golden;
        return static_cast<double>(mix(state_) >> 11) * 0x1.0p-53;
    }

  private:
    static constexpr std::uint64_t golden = 0x9e3779b97f4a7c15ULL;
    static std::uint64_t mix(std::uint64_t z) {
        z += golden;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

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

}  // namespace colony
