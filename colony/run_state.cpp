// A colony's own state on a shared network: the pheromone and the marks of
// its pairs, and its generator.
#include "colony/colony.h"

namespace colony {

// Holds one colony's trails over a network it does not own, moving to a private copy only when the
// run is to change it. Edge pheromone and marks are indexed by slot, while pairs v -> 0 without an
// edge live in two vectors by node, filled on first use. The pair lookups try the edge first, then
// those vectors, then the default 1.0 and unmarked.
run_state::run_state(const network& net, unsigned seed)
    : source_(&net),
      net_(&net),
      level_(net.edge_count(), 1.0),
      updated_(net.edge_count(), 0),
      random_(seed) {}

void run_state::reset(unsigned seed) {
    net_ = source_;
    own_.reset();
    reset_trails();
    random_.seed(seed);
}

void run_state::reset_trails() {
    std::fill(level_.begin(), level_.end(), 1.0);
    std::fill(updated_.begin(), updated_.end(), 0);
    to_start_level_.clear();
    to_start_updated_.clear();
}

network& run_state::begin_changes() {
    // Pointing back at the source first keeps net_ off the old copy while emplace destroys it, and
    // leaves it valid if the new copy throws.
    net_ = source_;
    own_.emplace(*source_);
    net_ = &*own_;
    return *own_;
}

double run_state::to_start_level(int v) const {
    return to_start_level_.empty() ? 1.0 : to_start_level_[static_cast<std::size_t>(v)];
}

bool run_state::to_start_marked(int v) const {
    return !to_start_updated_.empty() && to_start_updated_[static_cast<std::size_t>(v)] != 0;
}

double& run_state::to_start_level_ref(int v) {
    if (to_start_level_.empty()) {
        const auto n = static_cast<std::size_t>(net_->num());
        // Both vectors are built before either is swapped in, so a failed allocation leaves both
        // members empty.
        std::vector<double> levels(n, 1.0);
        std::vector<char> marks(n, 0);
        to_start_level_.swap(levels);
        to_start_updated_.swap(marks);
    }
    return to_start_level_[static_cast<std::size_t>(v)];
}

void run_state::mark_to_start(int v) {
    // Called for its allocation alone: the marks have no elements before it.
    to_start_level_ref(v);
    to_start_updated_[static_cast<std::size_t>(v)] = 1;
}

double run_state::pheromone(int from, int to) const {
    const int slot = net_->find_edge(from, to);
    if (slot >= 0) {
        return level_[static_cast<std::size_t>(slot)];
    }
    return to == 0 ? to_start_level(from) : 1.0;
}

bool run_state::reinforced(int from, int to) const {
    const int slot = net_->find_edge(from, to);
    if (slot >= 0) {
        return edge_marked(slot);
    }
    return to == 0 && to_start_marked(from);
}

}  // namespace colony
