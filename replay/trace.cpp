// The trace: one JSON line per moment of a run, and the pheromone summary
// it gives.
#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "replay/replay.h"

namespace colony {

pheromone_summary summarize_pheromone(const run_state& state) {
    const std::size_t edges = state.net().edge_count();
    const double* levels = state.levels();
    pheromone_summary summary;
    if (edges == 0) {
        return summary;
    }
    summary.min = std::numeric_limits<double>::infinity();
    summary.max = -std::numeric_limits<double>::infinity();
    double total = 0.0;
    for (std::size_t s = 0; s < edges; ++s) {
        summary.min = std::min(summary.min, levels[s]);
        summary.max = std::max(summary.max, levels[s]);
        total += levels[s];
    }
    if (edges < 2 || !(total > 0.0) || !std::isfinite(total)) {
        return summary;
    }
    // -sum p ln p with p = level / total is ln(total) - sum level ln(level) / total.
    // Runs of equal levels (the edges no walk touched, those at a bound) take
    // one logarithm each.
    double weighted = 0.0;
    double last = -1.0;
    double last_term = 0.0;
    for (std::size_t s = 0; s < edges; ++s) {
        const double level = levels[s];
        if (level != last) {
            last = level;
            last_term = level > 0.0 ? level * std::log(level) : 0.0;
        }
        weighted += last_term;
    }
    const double entropy = std::log(total) - weighted / total;
    summary.entropy = std::clamp(entropy / std::log(static_cast<double>(edges)), 0.0, 1.0);
    return summary;
}

long long default_trace_every(long long ants) {
    return std::max(1LL, (ants + 199) / 200);
}

namespace {

// A number as JSON has it: null where it is none.
nlohmann::json number_or_null(double v) {
    return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr);
}

}  // namespace

std::string trace_record(const colony_moment& moment, std::optional<int> trial,
                         const run_yardsticks& yardsticks, std::vector<int>& previous) {
    using nlohmann::json;
    const network& net = moment.state->net();
    json record = json::object();
    if (trial) {
        record["trial"] = *trial;
    }
    record["walks"] = moment.walks;
    record["epoch"] = moment.epoch;
    record["lost"] = moment.lost;
    record["iteration_best"] = moment.iteration_best ? json(*moment.iteration_best) : json(nullptr);
    if (moment.best != nullptr && moment.best->found) {
        json best = {{"length", moment.best->length}};
        // A long walk written at every record would make the trace its size
        // times the records: its nodes come only when they change.
        if (moment.best->nodes != previous) {
            previous = moment.best->nodes;
            best["nodes"] = moment.best->nodes;
        }
        if (net.named() && best.contains("nodes")) {
            std::vector<std::string> names;
            for (const int v : moment.best->nodes) {
                names.push_back(net.name(v));
            }
            best["names"] = names;
        }
        record["best_so_far"] = best;
    } else {
        record["best_so_far"] = nullptr;
    }
    const bool best_found = moment.best != nullptr && moment.best->found;
    record["hops"] = {{"mean", moment.mean_hops ? json(*moment.mean_hops) : json(nullptr)},
                      {"best", best_found ? json(moment.best->nodes.size() - 1) : json(nullptr)}};
    const auto share = [](const std::optional<double>& v) { return v ? json(*v) : json(nullptr); };
    json agreement = {
        {"best_walk",
         share(best_found ? trail_agreement(*moment.state, moment.best->nodes) : std::nullopt)}};
    const auto epoch = static_cast<std::size_t>(moment.epoch);
    if (epoch < yardsticks.exact_nodes.size()) {
        agreement["exact"] = share(trail_agreement(*moment.state, yardsticks.exact_nodes[epoch]));
    }
    record["trail_agreement"] = agreement;
    if (moment.learned != nullptr) {  // the learned bound, and how close it is
        json learned = {{"anthill", moment.learned->front()}};
        if (epoch < yardsticks.food_distances.size()) {
            const learned_measure m =
                measure_learned(*moment.learned, *moment.visited, yardsticks.food_distances[epoch]);
            learned["anthill_ratio"] = share(m.anthill);
            learned["exact_share"] = share(m.exact_share);
        }
        record["learned_bound"] = learned;
    }
    const pheromone_summary p = summarize_pheromone(*moment.state);
    record["pheromone"] = {{"min", number_or_null(p.min)},
                           {"max", number_or_null(p.max)},
                           {"entropy", number_or_null(p.entropy)}};
    return record.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace colony
