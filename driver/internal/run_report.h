// The run's JSON document, and the trials of --trials handed to their sink.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "output/output.h"
#include "replay/replay.h"

namespace colony {

// What a run found, for the JSON document.
struct run_record {
    const run_options* options;
    const network* net;
    const run_parameters* params;  // the run's seed is the result's
    const run_result* result;
    const exact_path* exact;  // null unless asked
    std::vector<std::string> files;
    const goal_bounds* bounds = nullptr;  // --heuristic=goal's
};

// The JSON document of a run: graph, nodes, edges, food, ants, rate, seed,
// lost, colony_path, exact (when asked), the method and its settings,
// best_walk, optimum_after (when asked), files (unless without_files), seconds.
nlohmann::json run_json(const run_record& run, bool with_files = true);

// The document as one line of JSON. Text that is not UTF-8 (a file name, say)
// has its invalid bytes replaced by U+FFFD, so that no input can make it fail.
std::string json_text(const nlohmann::json& doc);

// The trials of --trials on the graph and answers of a run, handed to
// `sink`, or reported on standard output (the console's lines, or JSON)
// when it is null (the JSON kept in `document` instead, when that is not
// null); returns the exit status (130 when interrupted).
// `first_exact`: the exact path before any change, with --exact (the trails'
// agreement is measured along params.exact_nodes).
// `changes`: those of --changes, whose last epoch's network the trials' paths
// are measured on.
struct run_changes;
int report_trials(const network& net, const run_options& options, const run_parameters& params,
                  const goal_bounds* bounds, const run_changes* changes,
                  const exact_path& first_exact, run_replay& replay, trial_sink* sink,
                  std::string* document = nullptr);

}  // namespace colony
