// The network's changes as a run of a method meets them: the clock of the
// epochs, and the trails made even around a change (walk_changes.cpp).
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "colony/colony.h"
#include "internal/keeper.h"

namespace colony {

// The network's changes as a run meets them (params.changes): each epoch
// is applied to the state's own network once its walks are done, and the
// keeper told.
class change_clock {
  public:
    explicit change_clock(const run_parameters& params) : params_(&params) {}
    bool all_met() const { return next_ >= params_->changes.size(); }
    // Whether an epoch is due now that `walks` walks are done.
    bool due(long long walks) const { return !all_met() && params_->changes[next_].walks <= walks; }
    // Applies every epoch due now that `walks` walks are done; true when one was.
    bool apply_due(run_state& state, walk_keeper& keeper, long long walks) {
        bool any = false;
        const std::span<const std::optional<double>> optima = params_->epoch_optima;
        changed_.clear();
        fell_.clear();
        for (; next_ < params_->changes.size() && params_->changes[next_].walks <= walks; ++next_) {
            const double* before = state.changing()->edge_lengths();
            for (const network::edge_change& c : params_->changes[next_].changes) {
                if (c.length && *c.length < before[c.slot]) {  // shorter, or open again
                    fell_.push_back(c.slot);
                }
            }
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

    // The epochs applied so far.
    int met() const { return static_cast<int>(next_); }
    // The ant edges that the last apply_due changed, and those of them it
    // made shorter or opened again (an edge changed twice may be in both).
    const std::vector<int>& changed() const { return changed_; }
    const std::vector<int>& fell() const { return fell_; }

  private:
    const run_parameters* params_;
    std::size_t next_ = 0;
    std::vector<int> changed_;
    std::vector<int> fell_;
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

}  // namespace colony
