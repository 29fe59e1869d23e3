// One colony run and its answers, as the single run and every trial make it.
#include <chrono>

#include "answers/answers.h"

namespace colony {

// Runs one colony and turns the state it leaves into a result. run_once wraps the caller's
// progress with the time limit, hands the run to run_method and works out why it ended. Path,
// length and agreement are read from the same state only afterwards, because they describe the
// trails and the network as the run left them.
const char* run_end_name(run_end end) {
    switch (end) {
        case run_end::walks:
            return "walks";
        case run_end::time:
            return "time";
        case run_end::optimum:
            return "optimum";
        case run_end::stopped:
            return "stopped";
    }
    return "walks";
}

run_result run_once(run_state& state, const run_parameters& params, const colony_progress& progress,
                    const std::optional<double>& optimum, bool keep_walk,
                    const colony_watch* watch) {
    run_result result;
    result.seed = params.seed;
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const auto elapsed = [start] {
        return std::chrono::duration<double>(clock::now() - start).count();
    };
    bool out_of_time = false;
    bool told_to_stop = false;
    // The caller is asked first; if it refuses, the clock is not read and out_of_time stays as it
    // was, which keeps the two reasons apart.
    const colony_progress limited = [&](long long done, long long total) {
        if (progress && !progress(done, total)) {
            told_to_stop = true;
            return false;
        }
        out_of_time = params.time_limit && elapsed() > *params.time_limit;
        return !out_of_time;
    };
    const bool checked = progress || params.time_limit;
    result.outcome =
        run_method(state, params, checked ? limited : colony_progress{}, optimum, keep_walk, watch);
    result.seconds = elapsed();
    // Fewer walks than ants means the run was cut short, and with neither flag set the optimum is
    // the reason left. A time limit noticed after the last walk still reports walks.
    if (result.outcome.walks < params.ants) {
        result.stopped = out_of_time    ? run_end::time
                         : told_to_stop ? run_end::stopped
                                        : run_end::optimum;
    }
    // The classic report is the scout's trace; a variant reports its best walk.
    result.path = method_info(params.how).scout_answer
                      ? find_colony_path(state)
                      : walk_as_path(state.net(), result.outcome.walk);
    result.length = result.path.found ? path_length(state.net(), result.path.nodes) : 0.0;
    // A method that lays no trails has none to agree.
    const bool trails = method_info(params.how).trails;
    if (trails) {
        result.agreement = trail_agreement(state, result.outcome.walk.nodes);
    }
    // The count of epochs met is the index: 0 picks the entry for the unchanged network, 2 the one
    // after the second epoch. With no such entry the measure stays empty.
    const std::size_t met = result.outcome.recovered_after.size();
    if (trails && met < params.exact_nodes.size()) {
        result.exact_agreement = trail_agreement(state, params.exact_nodes[met]);
    }
    if (!result.outcome.learned.values.empty() && met < params.food_distances.size()) {
        result.learned =
            measure_learned(result.outcome.learned.values, result.outcome.learned.visited,
                            params.food_distances[met]);
    }
    return result;
}

}  // namespace colony
