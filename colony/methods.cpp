// The colony methods by name, the dispatch to each, and what the variants
// share: the greedy walk their initial pheromone is scaled by.
#include <algorithm>
#include <cstring>
#include <limits>

#include "colony/colony.h"
#include "internal/walks.h"

namespace colony {

namespace {

// A method's run: `keep_walk` matters to classic alone, whose plain loop keeps
// no walk unless asked or watched.
using method_runner = colony_outcome (*)(const run_context& run, bool keep_walk);

// The runner is a plain function pointer, so the lambdas in the table can capture nothing: all a
// run needs has to arrive through the context and `keep_walk`.
struct method_entry {
    method_row row;
    method_runner run;
};

// Bits shared by the rows of the ant variants; a row ORs in what it alone reads, as eas does with
// uses_elitist_weight.
constexpr unsigned variant_settings = uses_alpha | uses_beta | uses_colony_size |
                                      uses_local_search | uses_heuristic | uses_deposit |
                                      uses_learn | uses_candidates;

// The rates are the literature's (Dorigo and Stützle, Ant Colony Optimization,
// 2004): AS and elitist AS 0.5, rank-based AS 0.1, MAX-MIN 0.02, ACS 0.1;
// classic asks for its rate and ants.
const method_entry entries[] = {
    {{method::classic, "classic", std::nullopt, std::nullopt, 0, true, true, true},
     [](const run_context& r, bool keep_walk) {
         return run_classic(r.state, r.params, r.progress, r.optimum, keep_walk, r.watch);
     }},
    {{method::as, "as", 0.5, 10000, variant_settings, false, false, false, true},
     [](const run_context& r, bool) { return run_ant_system(r); }},
    {{method::eas, "eas", 0.5, 10000, variant_settings | uses_elitist_weight, false, false, false,
      true},
     [](const run_context& r, bool) { return run_elitist(r); }},
    {{method::ras, "ras", 0.1, 10000, variant_settings | uses_ranks, false, false, false, true},
     [](const run_context& r, bool) { return run_rank_based(r); }},
    {{method::mmas, "mmas", 0.02, 10000, variant_settings | uses_p_best, false, false, false, true},
     [](const run_context& r, bool) { return run_max_min(r); }},
    {{method::acs, "acs", 0.1, 10000, variant_settings | uses_q0},
     [](const run_context& r, bool) { return run_colony_system(r); }},
    // lrta lays no trails: its rate is never read.
    {{method::lrta, "lrta", 0.5, 10000, uses_heuristic, false, false, true, false, false},
     [](const run_context& r, bool) { return run_lrta(r); }},
};

// Searches by id, so the order of the rows does not matter here. A value without a row falls back
// to the first entry, which must therefore stay classic; the reference is to static storage and
// stays valid.
const method_entry& entry_of(method m) {
    for (const method_entry& e : entries) {
        if (e.row.id == m) {
            return e;
        }
    }
    return entries[0];
}

colony_outcome run_by_method(run_state& state, const run_parameters& params,
                             const colony_progress& progress, const std::optional<double>& optimum,
                             bool keep_walk, const colony_watch* watch) {
    // classic runs without goal values: its runner never passes the context's goal on, so none are
    // built.
    if (params.how == method::classic) {
        return entry_of(params.how).run({state, params, progress, optimum, watch}, keep_walk);
    }
    // Lives in this frame for the whole run, and the context holds only its address. run_lrta
    // dereferences that pointer unchecked, so it has to be set on this path.
    goal_values goal(state.net(), params);
    return entry_of(params.how).run({state, params, progress, optimum, watch, &goal}, keep_walk);
}

}  // namespace

const std::vector<method_row>& method_table() {
    // Copied out of the entries once, at the first call; later calls return the same vector, so
    // references to its rows stay good.
    static const std::vector<method_row> rows = [] {
        std::vector<method_row> all;
        for (const method_entry& e : entries) {
            all.push_back(e.row);
        }
        return all;
    }();
    return rows;
}

const method_row& method_info(method m) {
    return entry_of(m).row;
}

std::optional<double> default_rate(method m) {
    return method_info(m).rate;
}

const char* method_name(method m) {
    return method_info(m).name;
}

// The match is exact, case included; `out` is written only on success, so a caller's default
// survives an unknown name.
bool method_from_name(const std::string& name, method& out) {
    for (const method_entry& e : entries) {
        if (name == e.row.name) {
            out = e.row.id;
            return true;
        }
    }
    return false;
}

colony_outcome run_method(run_state& state, const run_parameters& params,
                          const colony_progress& progress, const std::optional<double>& optimum,
                          bool keep_walk, const colony_watch* watch) {
    // Has to come before run_by_method, which builds the goal values from state.net().
    if (!params.changes.empty()) {
        state.begin_changes();  // the run changes its own copy
    }
    // A watch without a callback is passed on as null, so the runners need to test only the
    // pointer.
    if (watch == nullptr || !watch->moment) {
        return run_by_method(state, params, progress, optimum, keep_walk, nullptr);
    }
    long long moments = 0;
    // The runners get this wrapper instead of the caller's watch, so that moments can be counted.
    // `every` is raised to at least 1 because run_lrta takes a remainder by it, and 0 would divide
    // by zero.
    const colony_watch counted{std::max(1LL, watch->every), [&](const colony_moment& m) {
                                   ++moments;
                                   watch->moment(m);
                               }};
    colony_outcome outcome = run_by_method(state, params, progress, optimum, keep_walk, &counted);
    if (moments == 0) {  // no ant could walk: the run's one moment is its end
        colony_moment end;
        // A negative ant count is told as 0 walks.
        end.walks = std::max(0, params.ants);
        end.lost = outcome.lost;
        // Points into this frame's outcome, so it is valid only during the callback.
        end.best = &outcome.walk;
        end.state = &state;
        if (outcome.walk.found) {
            end.iteration_best = outcome.walk.length;
        }
        watch->moment(end);
    }
    return outcome;
}

double greedy_length(const network& net, const run_parameters& params,
                     const std::vector<double>& eta) {
    return greedy_walk(net, params, eta).length;
}

// Walks by one fixed choice per node, with no random draw in the chooser, and returns the length
// and the number of edges.
greedy_result greedy_walk(const network& net, const run_parameters& params,
                          const std::vector<double>& eta) {
    const walk_ground ground(net);
    simple_walker walker(ground);
    const bool goal = params.heuristic == heuristic_kind::goal;
    const bool found = walker.walk(
        walk_budget(net), eta.data(),
        [&](int, std::span<const int> candidates, std::span<const double>) {
            int best = candidates.front();
            for (const int s : candidates) {
                // Under the goal heuristic the largest eta wins, otherwise the shortest edge. The
                // comparisons are strict, so the first of equals stays: lengths 4, 2, 2 give the
                // second candidate.
                const bool better =
                    goal ? eta[static_cast<std::size_t>(s)] > eta[static_cast<std::size_t>(best)]
                         : net.edge_lengths()[s] < net.edge_lengths()[best];
                best = better ? s : best;
            }
            return best;
        },
        [](int, int) {});
    // A path of one node has no edges and would give length 0, by which run_max_min's bounds would
    // divide; it takes the fallback below instead.
    if (found && walker.nodes().size() > 1) {
        return {path_length(net, walker.nodes()), static_cast<int>(walker.nodes().size()) - 1};
    }
    // No greedy path: the mean ant edge length times the node count.
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t s = 0; s < net.edge_count(); ++s) {
        const double length = net.edge_lengths()[s];
        // Only positive, finite lengths enter the mean, which keeps the result above 0.
        if (length > 0.0 && std::isfinite(length)) {
            sum += length;
            ++count;
        }
    }
    // Lengths 2, 4 and infinity on 5 nodes give 3 * 5 = 15 with 4 edges; with no usable edge the
    // length is 1. The edge count is at least 1 even on a single node.
    return {count > 0 ? sum / static_cast<double>(count) * net.num() : 1.0,
            std::max(1, net.num() - 1)};
}

}  // namespace colony
