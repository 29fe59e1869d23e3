// --changes: the file read against the graph, each epoch's network and exact
// optimum, and their JSON.
#include "internal/changes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <string>

namespace colony {

namespace {

// Carries a run's edge changes from their file to its report. Each epoch is applied on top of the
// ones before, and the resulting network is kept and, if asked, solved exactly. Networks, exact
// paths and optima therefore share the epochs' index, which the JSON relies on to pair them. The
// remaining functions derive the list of exact paths and a network of lowest lengths from the same
// epochs.
nlohmann::json node_json(const network& net, int v) {
    return net.named() ? nlohmann::json(net.name(v)) : nlohmann::json(v);
}

}  // namespace

std::optional<run_changes> prepare_changes(const std::string& file, bool exact, const network& net,
                                           const run_parameters& params, int& status) {
    // Set ahead for every early return; it is still 1 on success, so the returned optional must be
    // tested first.
    status = 1;
    // Changes take effect between two iterations; classic's are of one ant.
    const int iteration =
        (method_info(params.how).settings & uses_colony_size) != 0 ? params.colony_size : 1;
    std::optional<std::vector<change_epoch>> epochs =
        read_changes(file.c_str(), net, params.ants, iteration, stderr);
    if (!epochs) {
        return std::nullopt;
    }
    try {
        run_changes changes;
        changes.epochs = std::move(*epochs);
        network now = net;  // shares the arrays it does not change
        for (const change_epoch& epoch : changes.epochs) {
            now.change_edges(epoch.changes);
            changes.networks.push_back(now);
            // Without exact both lists stay empty, which the readers below allow for by testing
            // sizes. With it, an epoch adds one entry to each even when no path is found.
            if (exact) {
                changes.exact.push_back(find_exact_path(now));
                changes.optima.push_back(changes.exact.back().optimum());
            }
        }
        return changes;
    } catch (const std::bad_alloc&) {
        std::fputs("colony: not enough memory for the network's changes\n", stderr);
        return std::nullopt;
    }
}

std::vector<std::vector<int>> exact_nodes_of(const exact_path& first, const run_changes* changes) {
    // Entry 0 stands for the network before any change, so epoch k lands at k + 1. A missing path
    // leaves an empty list to hold its place.
    std::vector<std::vector<int>> nodes{first.found ? first.nodes : std::vector<int>{}};
    for (std::size_t k = 0; changes != nullptr && k < changes->exact.size(); ++k) {
        nodes.push_back(changes->exact[k].found ? changes->exact[k].nodes : std::vector<int>{});
    }
    return nodes;
}

network shortest_of_epochs(const network& net, const run_changes& changes) {
    network lowest = net;
    std::vector<network::edge_change> shorter;
    for (const change_epoch& epoch : changes.epochs) {
        for (const network::edge_change& c : epoch.changes) {
            // Compares with the lowest length so far, and passes over closings, which carry no
            // length. An edge of length 5 given 7, then 3, then 4 in successive epochs ends at 3.
            if (c.length && *c.length < lowest.edge_lengths()[c.slot]) {
                shorter.push_back(c);
            }
        }
        lowest.change_edges(shorter);
        shorter.clear();
    }
    return lowest;
}

nlohmann::json changes_json(const network& net, std::span<const change_epoch> epochs,
                            std::span<const std::optional<double>> optima,
                            const std::vector<long long>* recovered, bool exact) {
    using nlohmann::json;
    json list = json::array();
    for (std::size_t k = 0; k < epochs.size(); ++k) {
        json changed = json::array();
        for (std::size_t c = 0; c < epochs[k].changes.size(); ++c) {
            if (said_with_the_one_before(net, epochs[k].changes, c)) {
                continue;
            }
            const network::edge_change& change = epochs[k].changes[c];
            changed.push_back({{"from", node_json(net, net.edge_source(change.slot))},
                               {"to", node_json(net, net.edge_targets()[change.slot])},
                               {"length", change.length ? json(*change.length) : json("closed")}});
        }
        json epoch = {{"walks", epochs[k].walks}, {"changes", changed}};
        if (exact) {
            // Null when the epoch has no optimum or the span ends before it.
            epoch["optimum"] = k < optima.size() && optima[k] ? json(*optima[k]) : json(nullptr);
        }
        if (exact && recovered != nullptr) {
            // A negative count, or none recorded for this epoch, becomes null, while 0 is a real
            // count and is written.
            epoch["recovered_after"] = k < recovered->size() && (*recovered)[k] >= 0
                                           ? json((*recovered)[k])
                                           : json(nullptr);
        }
        list.push_back(epoch);
    }
    return list;
}

}  // namespace colony
