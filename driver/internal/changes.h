// The network's changes during a run, as the driver prepares and reports
// them: the file read against the graph, each epoch's exact optimum, the
// network after the last, and the lines and JSON that say how the colony
// adapted.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <vector>

#include "driver/driver.h"
#include "output/output.h"

namespace colony {

struct run_changes {
    std::vector<change_epoch> epochs;
    std::vector<exact_path> exact;              // by epoch, with --exact: each epoch's optimum
    std::vector<std::optional<double>> optima;  // their costs, as the run measures against
    // By epoch, the network as the changes up to it leave it: made once and
    // shared by every run (each holds only the arrays its changes write).
    std::vector<network> networks;
    // The network once every epoch took effect.
    const network& last(const network& read) const {
        return networks.empty() ? read : networks.back();
    }
};

// `of` of the network before any change and after each epoch, in order
// (one value alone without changes).
template <class Of>
auto by_epoch(const network& net, const run_changes* changes, Of&& of) {
    std::vector<decltype(of(net))> values;
    values.push_back(of(net));
    if (changes != nullptr) {
        for (const network& epoch : changes->networks) {
            values.push_back(of(epoch));
        }
    }
    return values;
}

// Reads the changes file against the network and the run's walks and
// iterations and, when `exact`, finds every epoch's exact path. Nothing,
// with the exit status in `status`, when the file is refused or memory runs out.
std::optional<run_changes> prepare_changes(const std::string& file, bool exact, const network& net,
                                           const run_parameters& params, int& status);

// The exact path's nodes before the changes and after each epoch (empty
// where there is no path), which the trails' agreement is measured along.
std::vector<std::vector<int>> exact_nodes_of(const exact_path& first, const run_changes* changes);

// The network with every changed edge at the shortest length any epoch gives
// it: a lower bound of every epoch's, for the goal heuristic's bounds.
network shortest_of_epochs(const network& net, const run_changes& changes);

// The JSON of the epochs: [{walks, changes: [{from, to, length}], optimum,
// recovered_after}], the ends by name in a named network, an undirected
// edge's change once; optimum and recovered_after with --exact alone.
nlohmann::json changes_json(const network& net, std::span<const change_epoch> epochs,
                            std::span<const std::optional<double>> optima,
                            const std::vector<long long>* recovered, bool exact);

}  // namespace colony
