// --trials: many independent colonies on every core, each handed to a sink as
// it completes (the console's lines and summary, or one JSON document streamed the same way, or a
// study's lines); Ctrl-C stops them, and the report covers the trials that completed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <new>
#include <numeric>
#include <string>
#include <string_view>

#include "driver/driver.h"
#include "internal/changes.h"
#include "internal/run_report.h"
#include "output/output.h"
#include "sys/sys.h"

namespace colony {

namespace {

// Epoch k's exact path, or null without --exact.
const exact_path* epoch_exact(const run_changes* changes, std::size_t k) {
    // The bounds test covers an epoch past the end of the list of exact paths, so a caller need
    // only test for null.
    return changes != nullptr && k < changes->exact.size() ? &changes->exact[k] : nullptr;
}

// Builds one object per change, in the order of params.changes. The index k ties three sources
// together: the change's walks, its exact path and the summary's recovery figures, so all three
// must number the epochs alike.
nlohmann::json epoch_summary_json(const trials_summary& s, const run_parameters& params,
                                  const run_changes* changes) {
    using nlohmann::json;
    json list = json::array();
    for (std::size_t k = 0; k < params.changes.size(); ++k) {
        const exact_path* exact = epoch_exact(changes, k);
        // An epoch without an optimum still gets its entry, with "optimum" null, so the list stays
        // as long as params.changes.
        const bool measured = exact != nullptr && exact->optimum();
        json epoch = {{"walks", params.changes[k].walks},
                      {"optimum", measured ? json(exact->cost) : json(nullptr)},
                      {"recovered", s.recovered(k)},
                      {"median_recovered_after",
                       s.recovered(k) > 0 ? json(s.median_recovered_after(k)) : json(nullptr)}};
        // The reason is written only where an exact path exists but gives no optimum; with no
        // exact path at all, the null optimum stands alone.
        if (!measured && exact != nullptr) {
            epoch["reason"] = exact->reason;
        }
        list.push_back(epoch);
    }
    return list;
}

// Builds the summary object. Some keys depend on the options and on what was found, so a reader of
// the document must allow for absent keys as well as null ones.
nlohmann::json summary_json(const trials_summary& s, bool exact_asked, const run_parameters& params,
                            const run_changes* changes) {
    // Null both when --exact was not asked for and when the summary has no such path; each optimum
    // key below hangs on this pointer.
    const exact_path* exact = exact_asked ? s.usual_exact() : nullptr;
    nlohmann::json j = {{"trials", s.trials()}, {"found", s.found()}};
    if (s.found() > 0) {
        j["best"] = s.best();
        j["median"] = s.median();
        j["worst"] = s.worst();
    } else {
        // With no path found there is nothing to rank, but the keys stay, as null, so the three
        // can be read without first looking at "found".
        j["best"] = j["median"] = j["worst"] = nullptr;
    }
    j["walked"] = s.walked();
    // An exact path of non-finite cost gives no figure to measure a gap from, so its keys are
    // null. When no exact path was found, the same keys are left out altogether.
    if (exact != nullptr && exact->found && !std::isfinite(exact->cost)) {
        j["optimum_walked"] = j["median_optimum_after"] = j["optimal"] = j["mean_gap_percent"] =
            nullptr;
    } else if (exact != nullptr && exact->found) {
        j["optimum_walked"] = s.reached();
        // A median over no trials has no value, so null stands in when no trial reached the
        // optimum.
        j["median_optimum_after"] =
            s.reached() > 0 ? nlohmann::json(s.median_optimum_after()) : nlohmann::json(nullptr);
        if (params.stop_at_optimum) {
            j["median_optimum_seconds"] = s.reached() > 0
                                              ? nlohmann::json(s.median_optimum_seconds())
                                              : nlohmann::json(nullptr);
        }
        j["optimal"] = s.optimal();
        j["mean_gap_percent"] = s.gapped() ? nlohmann::json(s.mean_gap()) : nlohmann::json(nullptr);
    }
    // Without a time limit or a stop at the optimum the key is absent, rather than 0.
    if (params.time_limit || params.stop_at_optimum) {
        j["stopped"] = s.stopped();
    }
    // An agreement that could not be averaged is an empty optional, and becomes null.
    const auto share = [](const std::optional<double>& v) {
        return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
    };
    // The double braces make an object of one key. A single pair would make a two-element array,
    // and adding "exact" to it by name below would throw.
    j["mean_trail_agreement"] = {{"best_walk", share(s.mean_agreement())}};
    if (exact != nullptr) {
        j["mean_trail_agreement"]["exact"] = share(s.mean_exact_agreement());
    }
    if (exact != nullptr && !params.changes.empty()) {
        j["changes"] = epoch_summary_json(s, params, changes);
    }
    return j;
}

// The trials' plan: the run's parameters, the threads, the optimum, and the
// trace and page watching each trial.
trial_plan plan_of(const run_options& options, const run_parameters& params,
                   const exact_path& exact, run_replay& replay) {
    trial_plan plan;
    // Read without a test: the caller must have set options.trials.
    plan.trials = *options.trials;
    plan.params = params;
    plan.keep_walk = options.json || options.exact;  // where the summary gives the walks
    plan.optimum = exact.optimum();
    plan.jobs = options.threads();
    // Turns true once an interruption is noted, which is how Ctrl-C, listened for in
    // report_trials, reaches the running trials.
    plan.stop = [] { return interruption::noted() != 0; };
    // The watcher holds replay by reference, so replay must outlive the run of this plan. When
    // nothing watches, both fields keep their defaults.
    if (replay.watching()) {
        plan.watcher = [&replay](int trial) { return replay.for_trial(trial); };
        plan.watch_every = replay.every();
    }
    return plan;
}

// The trials on the console: a line each as it completes, and the summary.
class console_trials final : public trial_sink {
  public:
    // The network, parameters, changes and meter are held by reference or pointer, not copied, so
    // they must outlive this sink.
    console_trials(const network& net, const run_parameters& params, bool exact,
                   const run_changes* changes, progress_meter& progress)
        : net_(net), params_(params), exact_(exact), changes_(changes), progress_(progress) {}
    void take(const finished_trial& t) override {
        progress_.finish();  // a trial's line does not run on after the meter's
        print_trial(t.index, *t.run, net_);
    }
    // The completeness flag is not used here, as the line on standard error tells of an
    // interruption.
    void close(const trials_summary& totals, bool) override {
        print_summary(totals, exact_, params_);
        if (exact_) {
            print_epoch_summary(totals, params_,
                                changes_ != nullptr ? std::span<const exact_path>(changes_->exact)
                                                    : std::span<const exact_path>());
        }
    }
    void interrupted(long long done, int planned) override { say_interrupted(done, planned); }

    // Ctrl-C's line, on standard error.
    static void say_interrupted(long long done, int planned) {
        // Goes to standard error so that a JSON document on standard output stays whole; static so
        // that json_trials can say the same line.
        std::fprintf(stderr,
                     "colony: interrupted: the trials were stopped after %lld of %d; the report "
                     "covers those\n",
                     done, planned);
    }

  private:
    const network& net_;
    const run_parameters& params_;
    bool exact_;
    const run_changes* changes_;
    progress_meter& progress_;
};

// The trials as one JSON document on standard output, streamed: each trial
// as it completes, then the summary; or kept whole in `document`.
class json_trials final : public trial_sink {
  public:
    json_trials(const run_options& options, const network& net, const run_parameters& params,
                const goal_bounds* bounds, const run_changes* changes, std::string* document)
        : options_(options),
          net_(net),
          params_(params),
          bounds_(bounds),
          changes_(changes),
          document_(document) {
        // Constructing the sink already writes output, so it is made only once JSON has been
        // chosen.
        write("{\"trials\":[");
    }
    void take(const finished_trial& t) override {
        const run_record record{&options_, &net_, &params_, t.run, t.exact, {}, bounds_};
        // The comma goes before every trial but the first, since it is not known in advance which
        // trial will be the last.
        write(first_ ? "" : ",");
        write(json_text(run_json(record, false)));
        first_ = false;
    }
    void close(const trials_summary& totals, bool complete) override {
        // Finishes the object the constructor opened. The rest is built as an object of its own,
        // then written without its opening brace: {"summary":{}} gives ],"summary":{}} after the
        // list, and its last brace closes the whole document. This also holds when no trial
        // completed, as the list is then empty.
        nlohmann::json rest = {
            {"summary", summary_json(totals, options_.exact, params_, changes_)}};
        if (!complete) {
            rest["complete"] = false;
        }
        // The object's members after the list.
        write("],");
        // The view is cut and written within one statement, while the text behind it is still
        // alive.
        write(std::string_view(json_text(rest)).substr(1));
        write("\n");
    }
    void interrupted(long long done, int planned) override {
        console_trials::say_interrupted(done, planned);
    }

  private:
    const run_options& options_;
    const network& net_;
    const run_parameters& params_;
    const goal_bounds* bounds_;
    const run_changes* changes_;
    std::string* document_;
    bool first_ = true;

    void write(std::string_view text) {
        if (document_ != nullptr) {
            document_->append(text);
        } else {
            // Written by size, because a string_view need not end in a NUL.
            std::fwrite(text.data(), 1, text.size(), stdout);
        }
    }
};

}  // namespace

// Runs the trials and reports them through the caller's sink, or through a console or JSON sink
// made here. Returns 130 when interrupted, 1 when the trials did not complete or the replay could
// not be finished, and 0 otherwise.
int report_trials(const network& read, const run_options& options, const run_parameters& params,
                  const goal_bounds* bounds, const run_changes* changes,
                  const exact_path& first_exact, run_replay& replay, trial_sink* sink,
                  std::string* document) {
    // Under changes, each trial is measured against the last epoch it met;
    // the closed edges are drawn as the last epoch leaves them.
    const network& net = changes ? changes->last(read) : read;
    const exact_by_epoch exact_of(options.exact ? &first_exact : nullptr,
                                  changes != nullptr ? std::span<const exact_path>(changes->exact)
                                                     : std::span<const exact_path>());
    trials_summary totals(exact_of);
    trial_plan plan = plan_of(options, params, first_exact, replay);
    progress_meter progress =
        progress_meter::on_standard_error("trials", sink == nullptr || sink->metered(), true);
    // Whichever default sink is needed lives in this frame, so the sink pointer stays valid until
    // the return.
    std::optional<console_trials> console;
    std::optional<json_trials> json;
    if (sink == nullptr && options.json) {
        // The JSON option matters only when the caller gave no sink; a given sink takes precedence
        // over it.
        sink = &json.emplace(options, net, params, bounds, changes, document);
    } else if (sink == nullptr) {
        sink = &console.emplace(net, params, options.exact, changes, progress);
    }
    // The total is updated before the meter, so the meter counts the trial just finished. The
    // lambda refers to locals of this function and must not be called after it returns.
    plan.result = [&](int i, const trial_result& r) {
        sink->take({i, &params, &r.run, exact_of.of(r.run), &options, bounds, &read});
        replay.trial_done(i, r);
        totals.add(r.run);
        progress.update(totals.trials(), plan.trials, progress_meter::clock::now());
    };
    // Ctrl-C is listened for only around run_trials. The list's type is spelled out because a bare
    // braced list cannot be deduced through the optional's constructor.
    std::optional<interruption> ctrl_c(std::in_place, std::initializer_list<int>{ctrl_c_signal},
                                       false);
    const bool complete = run_trials(read, plan);
    // Read before the listener is destroyed, and kept for the exit status below.
    const bool interrupted = interruption::noted() != 0;
    ctrl_c.reset();
    progress.finish();
    // The report closes over the trials that completed, whatever stopped the rest.
    sink->close(totals, complete);
    if (changes != nullptr && options.exact) {
        replay.epochs_exact(&first_exact, changes->exact);
    }
    // With nothing watching there is nothing to write, which counts as success; otherwise
    // finish_trials decides.
    const bool written =
        !replay.watching() ||
        replay.finish_trials(net, totals, options.exact ? totals.usual_exact() : nullptr,
                             first_exact.optimum());
    // Tested first, so an interrupted run returns 130 even if the replay also failed: 128 plus 2,
    // the number of SIGINT, as shells report it.
    if (interrupted) {
        sink->interrupted(totals.trials(), plan.trials);
        return 130;
    }
    return complete && written ? 0 : 1;
}

}  // namespace colony
