// The colony methods by name, the dispatch to each, and what the variants
// share: the greedy walk their initial pheromone is scaled by, and the best
// walk as the report gives it.
#include <algorithm>
#include <cstring>
#include <limits>

#include "graphe/graphe.h"
#include "graphe/internal.h"
#include "graphe/walks.h"

namespace colony {

namespace {

const char* const method_names[] = {"classic", "as", "mmas", "acs"};

// The evaporation rates of the literature (Dorigo and Stützle, Ant Colony
// Optimization, 2004): AS 0.5, MAX-MIN 0.02, ACS 0.1; classic asks.
const double method_rates[] = {0.0, 0.5, 0.02, 0.1};

}  // namespace

std::optional<double> default_rate(method m) {
    return m == method::classic ? std::nullopt
                                : std::optional<double>(method_rates[static_cast<int>(m)]);
}

const char* method_name(method m) {
    return method_names[static_cast<int>(m)];
}

bool method_from_name(const std::string& name, method& out) {
    for (int k = 0; k < 4; ++k) {
        if (name == method_names[k]) {
            out = static_cast<method>(k);
            return true;
        }
    }
    return false;
}

namespace {

colony_outcome run_by_method(run_state& state, const run_parameters& params,
                             const colony_progress& progress, const std::optional<double>& optimum,
                             bool keep_walk, const colony_watch* watch) {
    switch (params.how) {
        case method::as:
            return run_ant_system(state, params, progress, optimum, watch);
        case method::mmas:
            return run_max_min(state, params, progress, optimum, watch);
        case method::acs:
            return run_colony_system(state, params, progress, optimum, watch);
        case method::classic:
            break;
    }
    if (!keep_walk && watch == nullptr) {
        colony_outcome outcome;
        outcome.lost = run_colony(state, params, progress, &outcome.steps);
        return outcome;
    }
    return run_classic(state, params, progress, optimum, watch);
}

}  // namespace

colony_outcome run_method(run_state& state, const run_parameters& params,
                          const colony_progress& progress, const std::optional<double>& optimum,
                          bool keep_walk, const colony_watch* watch) {
    if (watch == nullptr || !watch->moment) {
        return run_by_method(state, params, progress, optimum, keep_walk, nullptr);
    }
    long long moments = 0;
    const colony_watch counted{std::max(1LL, watch->every), [&](const colony_moment& m) {
                                   ++moments;
                                   watch->moment(m);
                               }};
    colony_outcome outcome = run_by_method(state, params, progress, optimum, keep_walk, &counted);
    if (moments == 0) {  // no ant could walk: the run's one moment is its end
        colony_moment end;
        end.walks = std::max(0, params.ants);
        end.lost = outcome.lost;
        end.best = &outcome.walk;
        end.state = &state;
        if (outcome.walk.found) {
            end.iteration_best = outcome.walk.length;
        }
        watch->moment(end);
    }
    return outcome;
}

best_path walk_as_path(const network& net, const best_walk& walk) {
    best_path path;
    if (!walk.found) {
        return path;
    }
    path.found = true;
    path.nodes = walk.nodes;
    // As the scout's cost: added from the last move back, truncated each time.
    for (std::size_t k = walk.nodes.size(); k-- > 1;) {
        path.cost = saturate_to_int(static_cast<double>(path.cost) +
                                    net.length(walk.nodes[k - 1], walk.nodes[k]));
    }
    return path;
}

double greedy_length(const network& net) {
    simple_walker walker(net);
    const bool found = walker.walk(
        walk_budget(net),
        [&](int, const std::vector<int>& candidates) {
            int best = candidates.front();
            for (const int s : candidates) {
                best = net.edge_lengths()[s] < net.edge_lengths()[best] ? s : best;
            }
            return best;
        },
        [](int, int) {});
    if (found && walker.nodes().size() > 1) {
        return path_length(net, walker.nodes());
    }
    // No greedy path: the mean ant edge length times the node count.
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t s = 0; s < net.edge_count(); ++s) {
        const double length = net.edge_lengths()[s];
        if (length > 0.0 && std::isfinite(length)) {
            sum += length;
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<double>(count) * net.num() : 1.0;
}

}  // namespace colony
