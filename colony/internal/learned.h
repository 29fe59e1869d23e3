// The bound a run's weights read: the goal's (landmarks, positions) as the
// run is given it, or the distances to the food its ants learn as they walk
// (LRTA*'s rule), held by node with each edge's L + h(target); and what one
// ant learns on its walk, kept apart until its iteration ends
// (learned_bound.cpp).
#pragma once

#include <atomic>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "colony/colony.h"
#include "sys/sys.h"

namespace colony {

// The goal's weight of an edge of length L, eta^beta with eta = 1 /
// (max(0, L + h(v) - h(u)) + share * L): `arc` is L + h(v), `from` h(u).
inline double goal_weight(double length, double arc, double from, double share, double beta) {
    const double reduced = std::max(0.0, arc - from);
    const double eta = 1.0 / (reduced + share * length);
    // pow(eta, 2) is eta * eta, rounded once either way.
    return beta == 1.0 ? eta : beta == 2.0 ? eta * eta : std::pow(eta, beta);
}

// The bound of a run of a variant or of lrta. Without learning it is the
// goal's bound as given (params.goal_bound, or an epoch's of
// params.epoch_goal_bounds after a fresh restart), or none under the
// length heuristic. With learning it starts from that bound (0 everywhere
// under the length heuristic) and rises as the ants' walks are settled:
// every value stays at most the node's distance to the food, as long as
// the lengths are positive and the starting bound is a lower bound.
class goal_values {
  public:
    // The network is the run's own (it changes as the run goes).
    goal_values(const network& net, const run_parameters& params);

    bool learning() const { return learning_; }
    // The bound the weights read, one per node; empty: the weights are 1 / length.
    std::span<const double> values() const {
        return learning_ ? std::span<const double>(learned_) : bound_;
    }
    // With learning, by slot: its length plus its target's value.
    const double* arcs() const { return arcs_.data(); }
    double value(int v) const { return learned_[static_cast<std::size_t>(v)]; }

    // An ant's values at the nodes where it raised them, each (node,
    // value): held apart from the values the iteration's ants read, until
    // settle().
    void take(std::span<const std::pair<int, double>> raised);
    // An ant left v: marked visited (by any thread at once, each writing 1).
    void visit(int v) {
        std::atomic_ref<char> mark(visited_[static_cast<std::size_t>(v)]);
        if (mark.load(std::memory_order_relaxed) == 0) {
            mark.store(1, std::memory_order_relaxed);
        }
    }
    // Lrta's agent: a node's value raised at once.
    void raise(int v, double value);
    // What the iteration's ants learned, in: each node the largest of its
    // value and theirs; changed(slot, weight) for every edge whose goal
    // weight reads a value that rose (the node's own edges and those into
    // it), with its weight now.
    template <class Changed>
    void settle(Changed&& changed) {
        for (const auto& [v, value] : pending_) {
            double& h = learned_[static_cast<std::size_t>(v)];
            if (value > h) {
                if (!rising_[static_cast<std::size_t>(v)]) {
                    rising_[static_cast<std::size_t>(v)] = 1;
                    rose_.push_back(v);
                }
                h = value;
            }
        }
        pending_.clear();
        for (const int v : rose_) {
            const auto k = static_cast<std::size_t>(v);
            for (int j = in_first_[k]; j < in_first_[k + 1]; ++j) {
                const int s = in_slot_[static_cast<std::size_t>(j)];
                arcs_[static_cast<std::size_t>(s)] = net_->edge_lengths()[s] + learned_[k];
            }
        }
        for (const int v : rose_) {
            const auto k = static_cast<std::size_t>(v);
            for (int s = net_->edge_first(v); s < net_->edge_first(v + 1); ++s) {
                changed(s, weight_of(s, v));
            }
            for (int j = in_first_[k]; j < in_first_[k + 1]; ++j) {
                const int from = in_from_[static_cast<std::size_t>(j)];
                if (!rising_[static_cast<std::size_t>(from)]) {  // else told as its own edge
                    const int s = in_slot_[static_cast<std::size_t>(j)];
                    changed(s, weight_of(s, from));
                }
            }
        }
        for (const int v : rose_) {
            rising_[static_cast<std::size_t>(v)] = 0;
        }
        rose_.clear();
    }

    // The goal's weight of slot s, from node u, by the learned values now;
    // 0 for an edge no ant takes.
    double weight_of(int s, int u) const {
        const double length = net_->edge_lengths()[s];
        if (!(length > 0.0 && std::isfinite(length))) {
            return 0.0;
        }
        return goal_weight(length, arcs_[static_cast<std::size_t>(s)],
                           learned_[static_cast<std::size_t>(u)], params_->goal_share,
                           params_->beta);
    }

    // The network changed, `fell` the edges it made shorter or opened
    // again: with `restart`, the bound is epoch `epoch`'s own where the run
    // has them, and learning starts again from it. Else a learned value
    // that such an edge may have made too high goes back to the bound
    // (those of every node from which one of their starts can be reached),
    // and every value rises to the epoch's own bound where the run has it.
    void changed(const std::vector<int>& fell, bool restart, int epoch);

    // What the run learned: the values, and which nodes an ant left.
    const std::vector<double>& learned() const { return learned_; }
    const std::vector<char>& visited() const { return visited_; }

  private:
    void start_learning();
    void make_arcs();

    const network* net_;
    const run_parameters* params_;
    bool learning_;
    std::span<const double> bound_;  // the goal's, or empty
    std::vector<double> learned_;
    std::vector<double> arcs_;
    std::vector<char> visited_;
    std::vector<std::pair<int, double>> pending_;
    std::vector<char> rising_;
    std::vector<int> rose_;
    // The edges into each node, by slot: in_first_[v] .. in_first_[v + 1].
    std::vector<int> in_first_;
    std::vector<int> in_slot_;
    std::vector<int> in_from_;  // the node each of those leaves
};

// A learning ant's mark of a node: the walk that blocked it (it stood on
// it), the walk that left it, and the value it left it with.
struct learning_mark {
    unsigned stamp;
    unsigned left;
    double value;
};

// What one ant learns on its walk (a walker's, with learning): its value at
// every node it left, read from the run's values and its own. It reads its
// own where it left a node (only nodes it stood on), the iteration's
// otherwise, so that no ant sees another's before the iteration ends. Its
// marks are the walker's too.
class ant_learning {
  public:
    ant_learning() = default;
    ant_learning(goal_values& values, std::size_t nodes) : values_(&values), marks_(nodes) {}
    bool on() const { return values_ != nullptr; }
    const double* arcs() const { return values_->arcs(); }
    learning_mark* marks() const { return marks_.data(); }
    // A new walk, by the walker's stamp.
    void begin(unsigned walk) {
        walk_ = walk;
        raised_.clear();
    }
    // Slot s's arc as this ant knows it: its own value where it left the
    // target (a node of its walk, hence one it may not enter again).
    double arc(int s, int to, double length) const {
        const learning_mark& mark = marks_[static_cast<std::size_t>(to)];
        return mark.left == walk_ ? length + mark.value : values_->arcs()[s];
    }
    // The ant enters v, whose edges begin at slot `first`: what leaving it
    // will read is fetched now, beside the step's own loads.
    void expect(int v, int first, const double* lengths) const {
        __builtin_prefetch(values_->learned().data() + v);
        __builtin_prefetch(values_->arcs() + first);
        __builtin_prefetch(lengths + first);
    }
    // The ant leaves v, whose arcs' lowest is `lowest`.
    void leave(int v, double lowest) {
        learning_mark& mark = marks_[static_cast<std::size_t>(v)];
        if (mark.left != walk_) {
            mark.left = walk_;
            mark.value = values_->value(v);
            values_->visit(v);
        }
        if (lowest > mark.value && std::isfinite(lowest)) {
            mark.value = lowest;
            raised_.emplace_back(v, lowest);  // again, higher, if it rises again
        }
    }
    // The values it raised, each (node, value), into `out` (the walker's
    // list taken, its room kept).
    void hand_over(std::vector<std::pair<int, double>>& out) {
        out.swap(raised_);
        raised_.clear();
    }

  private:
    goal_values* values_ = nullptr;
    zeroed_array<learning_mark> marks_;
    unsigned walk_ = 0;
    std::vector<std::pair<int, double>> raised_;
};

}  // namespace colony
