// One colony run and its answers, as the single run and every trial make it.
#include <chrono>

#include "answers/answers.h"

namespace colony {

run_result run_once(run_state& state, const run_parameters& params, const colony_progress& progress,
                    const std::optional<double>& optimum, bool keep_walk,
                    const colony_watch* watch) {
    run_result result;
    result.seed = params.seed;
    const auto start = std::chrono::steady_clock::now();
    result.outcome = run_method(state, params, progress, optimum, keep_walk, watch);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The classic report is the scout's trace; a variant reports its best walk.
    result.path = params.how == method::classic ? find_colony_path(state)
                                                : walk_as_path(state.net(), result.outcome.walk);
    return result;
}

}  // namespace colony
