// The trace and the HTML report of a run or of trials, as the command line
// asks for them: the trace's lines written as the colony goes, the frames
// kept for the page, and the page written at the end.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "internal/options.h"
#include "output/output.h"
#include "replay/replay.h"

namespace colony {

// The report table's first rows: the graph and the run's parameters.
std::vector<std::pair<std::string, std::string>> parameter_rows(const run_options& options,
                                                                const network& net,
                                                                const run_parameters& params);

// A path as the table gives it: its nodes' names and its cost.
std::string path_row(const network& net, const std::vector<int>& nodes, double cost);

class run_replay {
  public:
    // Opens the trace file when one is asked; ok() says whether it could be.
    run_replay(const run_options& options, const network& net, const run_parameters& params);
    ~run_replay();
    run_replay(const run_replay&) = delete;
    run_replay& operator=(const run_replay&) = delete;

    bool ok() const { return ok_; }
    // Whether --trace or --html asked for the run's moments.
    bool watching() const { return watching_; }
    // The ants between two moments of a classic run.
    long long every() const { return watch_.every; }

    // The single run's watch: each moment traced at once and offered to the frames.
    const colony_watch* watch() { return watching_ ? &watch_ : nullptr; }

    // The trials' watchers, and each trial's in trial order once it is done.
    std::shared_ptr<trial_watcher> for_trial(int trial) const;
    void trial_done(int trial, const trial_result& result);

    // Writes the report when --html asked for one, with the table's rows;
    // false (said on standard error) when it cannot be written. The trace's
    // failures are said as they happen and make it false too.
    // `first_optimum`: with changes of the network, the optimum before them.
    bool finish(const std::vector<std::pair<std::string, std::string>>& rows,
                const exact_path* exact, std::optional<double> first_optimum = std::nullopt);

    // With --exact and changes of the network: the exact path before them and
    // each epoch's, which the page's frames draw each in its epoch.
    void epochs_exact(const exact_path* first, std::span<const exact_path> each) {
        first_exact_ = first;
        epoch_exact_ = each;
    }

  private:
    void trace_line(const std::string& line);

    const run_options* options_;
    const network* net_;
    run_parameters params_;
    bool ok_ = true;
    bool watching_ = false;
    std::vector<int> traced_nodes_;  // the best walk's, as the last record gave them
    appending_file trace_;           // the trace, a whole record a write
    bool trace_failed_ = false;
    colony_watch watch_;
    std::optional<frame_recorder> run_;                   // the run played back (trial 1's)
    std::vector<std::shared_ptr<trial_watcher>> trials_;  // those whose curves are drawn
    int trials_seen_ = 0;
    const exact_path* first_exact_ = nullptr;
    std::span<const exact_path> epoch_exact_{};
};

}  // namespace colony
