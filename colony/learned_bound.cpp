// The bound a run's weights read, and the distances to the food its ants
// learn: where they start, the edges into every node, and what a change of
// the network leaves of them.
#include <algorithm>
#include <limits>
#include <vector>

#include "internal/learned.h"

namespace colony {

// Keeps a bound per node and, where the run learns, a distance estimate per node that starts at
// the bound and is raised as ants report. Each edge also has a stored sum of its length and its
// target's estimate, so every change of an estimate or a length must be carried into those sums.
// The constructor builds the index of edges by target that both a raise and the backward search
// after a change depend on.
goal_values::goal_values(const network& net, const run_parameters& params)
    : net_(&net), params_(&params), learning_(learns(params)) {
    if (params.heuristic == heuristic_kind::goal &&
        params.goal_bound.size() == static_cast<std::size_t>(net.num())) {
        bound_ = params.goal_bound;
    }
    if (!learning_) {
        return;
    }
    const auto n = static_cast<std::size_t>(net.num());
    visited_.assign(n, 0);
    rising_.assign(n, 0);
    // Counts go one place further on, so the running sum turns them into starts: nodes with 2, 0
    // and 1 incoming edges give 0, 2, 2, 3.
    in_first_.assign(n + 1, 0);
    for (std::size_t s = 0; s < net.edge_count(); ++s) {
        ++in_first_[static_cast<std::size_t>(net.edge_targets()[s]) + 1];
    }
    for (std::size_t v = 0; v < n; ++v) {
        in_first_[v + 1] += in_first_[v];
    }
    in_slot_.resize(net.edge_count());
    in_from_.resize(net.edge_count());
    // A moving copy of the starts, since in_first_ itself must stay intact for later lookups.
    std::vector<int> at(in_first_.begin(), in_first_.end() - 1);
    for (int u = 0; u < net.num(); ++u) {
        for (int s = net.edge_first(u); s < net.edge_first(u + 1); ++s) {
            const auto to = static_cast<std::size_t>(net.edge_targets()[s]);
            const auto k = static_cast<std::size_t>(at[to]++);
            in_slot_[k] = s;
            in_from_[k] = u;
        }
    }
    start_learning();
}

void goal_values::start_learning() {
    const auto n = static_cast<std::size_t>(net_->num());
    if (bound_.size() == n) {
        learned_.assign(bound_.begin(), bound_.end());
    } else {
        learned_.assign(n, 0.0);
    }
    // The food is at distance 0 whatever the bound says for it.
    if (net_->valid(net_->food())) {
        learned_[static_cast<std::size_t>(net_->food())] = 0.0;
    }
    pending_.clear();
    make_arcs();
}

void goal_values::make_arcs() {
    arcs_.resize(net_->edge_count());
    for (int u = 0; u < net_->num(); ++u) {
        for (int s = net_->edge_first(u); s < net_->edge_first(u + 1); ++s) {
            arcs_[static_cast<std::size_t>(s)] =
                net_->edge_lengths()[s] +
                learned_[static_cast<std::size_t>(net_->edge_targets()[s])];
        }
    }
}

// Only queues the values, in the order given; the estimates stay as they are here.
void goal_values::take(std::span<const std::pair<int, double>> left) {
    pending_.insert(pending_.end(), left.begin(), left.end());
}

void goal_values::raise(int v, double value) {
    visited_[static_cast<std::size_t>(v)] = 1;
    double& h = learned_[static_cast<std::size_t>(v)];
    // Estimates only rise here; an equal value or a NaN also ends the call, though the node
    // already counts as visited.
    if (!(value > h)) {
        return;
    }
    h = value;
    // Only the edges into v read its estimate. With v raised from 3 to 5, an incoming edge of
    // length 2 goes from 5 to 7.
    for (int k = in_first_[static_cast<std::size_t>(v)];
         k < in_first_[static_cast<std::size_t>(v) + 1]; ++k) {
        const int s = in_slot_[static_cast<std::size_t>(k)];
        arcs_[static_cast<std::size_t>(s)] = net_->edge_lengths()[s] + value;
    }
}

void goal_values::changed(const std::vector<int>& fell, bool restart, int epoch) {
    const std::span<const std::vector<double>> epochs = params_->epoch_goal_bounds;
    const auto n = static_cast<std::size_t>(net_->num());
    // The epoch's own bound, made on its network, where the run has it.
    const std::vector<double>* own = !bound_.empty() &&
                                             static_cast<std::size_t>(epoch) < epochs.size() &&
                                             epochs[static_cast<std::size_t>(epoch)].size() == n
                                         ? &epochs[static_cast<std::size_t>(epoch)]
                                         : nullptr;
    // Must precede start_learning, which copies bound_; a run that does not learn takes the new
    // bound too.
    if (restart && own != nullptr) {
        bound_ = *own;
    }
    if (!learning_) {
        return;
    }
    if (restart) {
        std::fill(visited_.begin(), visited_.end(), 0);
        start_learning();
        return;
    }
    // The starts of the edges that became shorter or opened again: the
    // distance of a node that reaches one may have fallen.
    std::vector<int> reach;
    std::vector<char> seen(n, 0);
    for (const int s : fell) {
        const int u = net_->edge_source(s);
        if (!seen[static_cast<std::size_t>(u)]) {
            seen[static_cast<std::size_t>(u)] = 1;
            reach.push_back(u);
        }
    }
    // The list grows while it is read, hence the index; seen admits each node once, so cycles end.
    // If edge 3 to 4 fell and 1 leads to 2 and 2 to 3, the list becomes 3, 2, 1.
    for (std::size_t k = 0; k < reach.size(); ++k) {  // backwards, breadth first
        const auto v = static_cast<std::size_t>(reach[k]);
        for (int j = in_first_[v]; j < in_first_[v + 1]; ++j) {
            const int s = in_slot_[static_cast<std::size_t>(j)];
            const double length = net_->edge_lengths()[s];
            const int u = in_from_[static_cast<std::size_t>(j)];
            if (length > 0.0 && std::isfinite(length) && !seen[static_cast<std::size_t>(u)]) {
                seen[static_cast<std::size_t>(u)] = 1;
                reach.push_back(u);
            }
        }
    }
    // These nodes fall back to the starting bound, or 0 without one; the others keep what was
    // learned, as longer edges cannot shorten a distance.
    for (const int v : reach) {
        learned_[static_cast<std::size_t>(v)] =
            bound_.size() == n ? bound_[static_cast<std::size_t>(v)] : 0.0;
    }
    // The epoch's own bound holds for its network: every value rises to it.
    for (std::size_t v = 0; own != nullptr && v < n; ++v) {
        learned_[v] = std::max(learned_[v], (*own)[v]);
    }
    if (net_->valid(net_->food())) {
        learned_[static_cast<std::size_t>(net_->food())] = 0.0;
    }
    // Every sum is rebuilt, since lengths may have changed even where no estimate did.
    make_arcs();
}

}  // namespace colony
