// --trials: many independent colonies on every core, a line for each as it
// completes and a summary, or one JSON document streamed the same way; Ctrl-C
// stops them, and the report covers the trials that completed.
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <map>
#include <new>
#include <numeric>
#include <string>
#include <thread>

#include "driver/driver.h"
#include "internal/changes.h"
#include "internal/run_report.h"
#include "output/output.h"
#include "sys/sys.h"

namespace colony {

namespace {

// Lengths in a total order: NaN after every number.
struct length_order {
    bool operator()(double a, double b) const {
        return std::isnan(a) ? false : std::isnan(b) || a < b;
    }
};

// The exact path each trial is measured against: that of the network as the
// trial left it, after the epochs of changes it met (index 0: none met).
class exact_by_epoch {
  public:
    exact_by_epoch(const exact_path* first, const run_changes* changes)
        : first_(first), changes_(changes) {}
    // Null without --exact.
    const exact_path* after(std::size_t met) const {
        if (first_ == nullptr || met == 0 || changes_ == nullptr || changes_->exact.empty()) {
            return first_;
        }
        return &changes_->exact[std::min(met, changes_->exact.size()) - 1];
    }
    const exact_path* of(const run_result& r) const {
        return after(r.outcome.recovered_after.size());
    }

  private:
    const exact_path* first_;
    const run_changes* changes_;
};

// What the summary needs of the trials, gathered as they come: a few bytes
// per distinct length, not per trial. The lengths are the paths' sums in
// path order on the network as each trial left it, the measure the exact
// cost is given in; each trial is measured against the optimum of the last
// epoch it met.
class summary {
  public:
    explicit summary(const exact_by_epoch& exact) : exact_(exact) {}

    void add(const run_result& r) {
        ++trials_;
        ++ended_in_[r.outcome.recovered_after.size()];
        walked_ += r.outcome.walk.found ? 1 : 0;
        if (r.outcome.optimum_after >= 0) {
            ++optimum_walks_[r.outcome.optimum_after];
            ++reached_;
            ++optimum_seconds_[r.seconds];
        }
        ++stopped_[run_end_name(r.stopped)];
        const std::vector<long long>& recovered = r.outcome.recovered_after;
        if (recovered_.size() < recovered.size()) {
            recovered_.resize(recovered.size());
        }
        for (std::size_t k = 0; k < recovered.size(); ++k) {
            if (recovered[k] >= 0) {
                ++recovered_[k][recovered[k]];
            }
        }
        if (!r.path.found) {
            return;
        }
        ++found_;
        const double length = r.length;
        ++lengths_[length];
        // An optimum that overflows is no measure: nothing is counted against it.
        const exact_path* exact = exact_.of(r);
        if (exact != nullptr && exact->found && std::isfinite(exact->cost)) {
            optimal_ += length == exact->cost ? 1 : 0;
            if (exact->cost > 0.0) {
                gaps_ += (length - exact->cost) / exact->cost * 100.0;
                ++gapped_;
            }
        }
    }

    // The exact path most trials are measured against: that of the epoch
    // most of them ended in (the later one of equal counts).
    const exact_path* usual_exact() const {
        std::size_t usual = 0;
        long long most = -1;
        for (const auto& [met, count] : ended_in_) {
            if (count >= most) {
                usual = met;
                most = count;
            }
        }
        return exact_.after(usual);
    }
    // True when the trials did not all end in one epoch.
    bool mixed_epochs() const { return ended_in_.size() > 1; }

    long long trials() const { return trials_; }
    long long walked() const { return walked_; }
    long long reached() const { return reached_; }
    // The median of the walks after which the trials that reached the optimum did.
    double median_optimum_after() const { return median_of(optimum_walks_, reached_); }
    // The median of their runs' seconds: the seconds to the optimum where
    // each run stopped there.
    double median_optimum_seconds() const { return median_of(optimum_seconds_, reached_); }
    // The trials that recovered epoch k's optimum, and their median walks to it.
    long long recovered(std::size_t k) const {
        long long n = 0;
        for (const auto& [walks, count] : k < recovered_.size() ? recovered_[k] : no_walks_) {
            n += count;
        }
        return n;
    }
    double median_recovered_after(std::size_t k) const {
        return k < recovered_.size() ? median_of(recovered_[k], recovered(k)) : 0.0;
    }
    // Why the runs ended: "walks", "time", ... -> trials.
    const std::map<std::string, long long>& stopped() const { return stopped_; }
    long long found() const { return found_; }
    long long optimal() const { return optimal_; }
    double best() const { return lengths_.begin()->first; }
    double worst() const { return lengths_.rbegin()->first; }
    double mean_gap() const { return gapped_ > 0 ? gaps_ / static_cast<double>(gapped_) : 0.0; }
    bool gapped() const { return gapped_ > 0; }

    // The median of the found lengths: the middle one, or the mean of the two
    // middle ones for an even count.
    double median() const { return median_of(lengths_, found_); }

  private:
    template <class Counts>
    static double median_of(const Counts& counts, long long n) {
        const long long low = (n - 1) / 2;
        const long long high = n / 2;
        double low_value = 0.0;
        double high_value = 0.0;
        long long seen = 0;
        for (const auto& [value, count] : counts) {
            if (low >= seen && low < seen + count) {
                low_value = static_cast<double>(value);
            }
            if (high >= seen && high < seen + count) {
                high_value = static_cast<double>(value);
                break;
            }
            seen += count;
        }
        return std::midpoint(low_value, high_value);  // no overflow between two finite values
    }

  private:
    const exact_by_epoch& exact_;
    long long trials_ = 0;
    long long found_ = 0;
    std::map<double, long long, length_order> lengths_;  // length -> trials whose path has it
    long long optimal_ = 0;                              // with --exact
    double gaps_ = 0.0;     // percent, summed, with --exact and a positive optimum
    long long gapped_ = 0;  // the trials summed in gaps_
    std::map<std::size_t, long long> ended_in_;  // epochs met -> trials
    long long walked_ = 0;                       // trials in which an ant walked a path to the food
    long long reached_ = 0;                      // trials whose best walk reached the optimum
    std::map<long long, long long> optimum_walks_;  // walks to the optimum -> trials
    std::map<double, long long> optimum_seconds_;   // those trials' seconds -> trials
    std::map<std::string, long long> stopped_;
    std::vector<std::map<long long, long long>> recovered_;  // by epoch: walks -> trials
    std::map<long long, long long> no_walks_;
};

// Epoch k's exact path, or null without --exact.
const exact_path* epoch_exact(const run_changes* changes, std::size_t k) {
    return changes != nullptr && k < changes->exact.size() ? &changes->exact[k] : nullptr;
}

// With --exact, a line per epoch: its optimum and how many trials recovered it.
void print_epoch_summary(const summary& s, const run_parameters& params,
                         const run_changes* changes) {
    for (std::size_t k = 0; k < params.changes.size(); ++k) {
        const exact_path* exact = epoch_exact(changes, k);
        std::printf("epoch %zu at %lld walks: ", k + 1, params.changes[k].walks);
        if (exact == nullptr || !exact->optimum()) {
            std::printf("no optimum: %s\n",
                        exact != nullptr ? exact->reason.c_str() : "the food cannot be reached");
            continue;
        }
        std::printf("optimum %.10g, recovered in %lld of %lld trials", exact->cost, s.recovered(k),
                    s.trials());
        if (s.recovered(k) > 0) {
            std::printf(", after a median of %.10g walks", s.median_recovered_after(k));
        }
        std::putchar('\n');
    }
}

nlohmann::json epoch_summary_json(const summary& s, const run_parameters& params,
                                  const run_changes* changes) {
    using nlohmann::json;
    json list = json::array();
    for (std::size_t k = 0; k < params.changes.size(); ++k) {
        const exact_path* exact = epoch_exact(changes, k);
        const bool measured = exact != nullptr && exact->optimum();
        json epoch = {{"walks", params.changes[k].walks},
                      {"optimum", measured ? json(exact->cost) : json(nullptr)},
                      {"recovered", s.recovered(k)},
                      {"median_recovered_after",
                       s.recovered(k) > 0 ? json(s.median_recovered_after(k)) : json(nullptr)}};
        if (!measured && exact != nullptr) {
            epoch["reason"] = exact->reason;
        }
        list.push_back(epoch);
    }
    return list;
}

void print_trial(int i, const run_result& r, const network& net) {
    std::printf("trial %d: seed %u, lost %d, ", i + 1, r.seed, r.outcome.lost);
    if (r.path.found) {
        char length[32];
        std::snprintf(length, sizeof length, "%.10g", r.length);
        // A named format's cost is the length on the network as the trial left it.
        std::printf("found, cost %s, %zu nodes\n",
                    net.rule() == edge_rule::positive ? length : cost_text(r.path, &net).c_str(),
                    r.path.nodes.size());
    } else {
        std::puts("no path");
    }
}

void print_summary(const summary& s, bool exact_asked, const run_parameters& params) {
    std::printf("found in %lld of %lld trials", s.found(), s.trials());
    if (s.found() > 0) {
        std::printf("; length best %.10g, median %.10g, worst %.10g", s.best(), s.median(),
                    s.worst());
        if (!std::isfinite(s.worst())) {
            std::fputs(" (inf: the sum leaves the range of a double)", stdout);
        }
    }
    std::putchar('\n');
    if (params.time_limit && s.stopped().count("time") > 0) {
        std::printf("the time limit ended %lld of %lld trials\n", s.stopped().at("time"),
                    s.trials());
    }
    const exact_path* exact = s.usual_exact();
    if (!exact_asked || exact == nullptr) {
        return;
    }
    if (s.mixed_epochs()) {
        std::puts(
            "the trials ended in different epochs: each is measured against the optimum of the "
            "last one it met");
    }
    if (!exact->found) {
        std::printf("exact shortest path: none, %s\n", exact->reason.c_str());
        return;
    }
    if (!std::isfinite(exact->cost)) {
        std::printf(
            "the optimum, %.10g, leaves the range of a double: no trial is measured against it\n"
            "an ant walked a path in %lld of %lld trials\n",
            exact->cost, s.walked(), s.trials());
        return;
    }
    std::printf("the optimum, %.10g, found by %lld of %lld trials", exact->cost, s.optimal(),
                s.trials());
    if (s.gapped()) {
        std::printf("; mean gap %.1f%%", s.mean_gap());
    }
    std::putchar('\n');
    std::printf("an ant walked a path in %lld of %lld trials, the optimum in %lld", s.walked(),
                s.trials(), s.reached());
    if (s.reached() > 0) {
        std::printf(", after a median of %.10g walks", s.median_optimum_after());
        if (params.stop_at_optimum) {
            std::printf(" and %.3g seconds", s.median_optimum_seconds());
        }
    }
    std::putchar('\n');
}

nlohmann::json summary_json(const summary& s, bool exact_asked, const run_parameters& params,
                            const run_changes* changes) {
    const exact_path* exact = exact_asked ? s.usual_exact() : nullptr;
    nlohmann::json j = {{"trials", s.trials()}, {"found", s.found()}};
    if (s.found() > 0) {
        j["best"] = s.best();
        j["median"] = s.median();
        j["worst"] = s.worst();
    } else {
        j["best"] = j["median"] = j["worst"] = nullptr;
    }
    j["walked"] = s.walked();
    if (exact != nullptr && exact->found && !std::isfinite(exact->cost)) {
        j["optimum_walked"] = j["median_optimum_after"] = j["optimal"] = j["mean_gap_percent"] =
            nullptr;
    } else if (exact != nullptr && exact->found) {
        j["optimum_walked"] = s.reached();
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
    if (params.time_limit || params.stop_at_optimum) {
        j["stopped"] = s.stopped();
    }
    if (exact != nullptr && !params.changes.empty()) {
        j["changes"] = epoch_summary_json(s, params, changes);
    }
    return j;
}

}  // namespace

namespace {

// A study's line for one trial: its graph, configuration, job and seed by
// the study's names, and what the merge needs of it.
nlohmann::json trial_line(const run_options::trial_lines& labels, int trial,
                          const run_parameters& params, const run_result& r,
                          const exact_path* exact) {
    using nlohmann::json;
    json line = {{"graph", labels.graph},
                 {"config", labels.config},
                 {"job", labels.job + trial / std::max(1, labels.block)},
                 {"seed", r.seed},
                 {"walks_asked", params.ants},
                 {"found", r.path.found},
                 {"length", r.path.found ? json(r.length) : json(nullptr)},
                 {"optimum", exact != nullptr && exact->found && std::isfinite(exact->cost)
                                 ? json(exact->cost)
                                 : json(nullptr)},
                 {"optimum_after",
                  r.outcome.optimum_after >= 0 ? json(r.outcome.optimum_after) : json(nullptr)},
                 {"walks", r.outcome.walks},
                 {"lost", r.outcome.lost},
                 {"stopped", run_end_name(r.stopped)}};
    if (!params.changes.empty()) {
        json recovered = json::array();
        for (std::size_t k = 0; k < params.changes.size(); ++k) {
            const std::vector<long long>& after = r.outcome.recovered_after;
            recovered.push_back(k < after.size() && after[k] >= 0 ? json(after[k]) : json(nullptr));
        }
        line["recovered_after"] = recovered;
    }
    line["seconds"] = r.seconds;
    return line;
}

// The trials' plan: the run's parameters, the threads, the optimum, and the
// trace and page watching each trial.
trial_plan plan_of(const run_options& options, const run_parameters& params,
                   const exact_path& exact, run_replay& replay) {
    trial_plan plan;
    plan.trials = *options.trials;
    plan.params = params;
    plan.keep_walk = options.json || options.exact;  // where the summary gives the walks
    plan.optimum = exact.optimum();
    plan.jobs = options.jobs > 0
                    ? options.jobs
                    : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    plan.stop = [] { return interruption::noted() != 0; };
    if (replay.watching()) {
        plan.watcher = [&replay](int trial) { return replay.for_trial(trial); };
        plan.watch_every = replay.every();
    }
    return plan;
}

// The trace and the page of the trials, closed with the page's table.
bool finish_replay(run_replay& replay, const run_options& options, const network& net,
                   const run_parameters& params, const summary& totals, const exact_path* exact,
                   std::optional<double> first_optimum) {
    std::vector<std::pair<std::string, std::string>> rows = parameter_rows(options, net, params);
    rows.emplace_back("found", std::to_string(totals.found()) + " of " +
                                   std::to_string(totals.trials()) + " trials");
    if (exact != nullptr) {
        rows.emplace_back("exact shortest path",
                          exact->found ? path_row(net, exact->nodes, exact->cost) : exact->reason);
    }
    return replay.finish(rows, exact, first_optimum);
}

}  // namespace

int report_trials(const network& read, const run_options& options, const run_parameters& params,
                  const goal_bounds* bounds, const run_changes* changes, run_replay& replay) {
    const exact_path first_exact = options.exact ? find_exact_path(read) : exact_path{};
    // Under changes, each trial is measured against the last epoch it met;
    // the closed edges are drawn as the last epoch leaves them.
    const network& net = changes ? changes->last(read) : read;
    const exact_by_epoch exact_of(options.exact ? &first_exact : nullptr, changes);
    summary totals(exact_of);
    trial_plan plan = plan_of(options, params, first_exact, replay);
    const bool meter = standard_error_is_terminal() && (!options.lines || options.lines->progress);
    progress_meter progress(stderr, meter, progress_meter::clock::now(), "trials");
    if (options.json && !options.lines) {
        std::fputs("{\"trials\":[", stdout);
    }
    plan.result = [&](int i, const trial_result& r) {
        if (options.lines && options.lines->written && options.lines->written(r.run.seed)) {
            // already in the study's output
        } else if (options.lines) {
            const std::string line =
                json_text(trial_line(*options.lines, i, params, r.run, exact_of.of(r.run))) + "\n";
            options.lines->write(line);  // a failure is the study's to say
        } else if (options.json) {
            const run_record record{&options,           &net, &params, &r.run,
                                    exact_of.of(r.run), {},   bounds};
            std::fputs(i > 0 ? "," : "", stdout);
            std::fputs(json_text(run_json(record, false)).c_str(), stdout);
        } else {
            progress.finish();  // a trial's line does not run on after the meter's
            print_trial(i, r.run, net);
        }
        replay.trial_done(i, r);
        totals.add(r.run);
        progress.update(totals.trials(), plan.trials, progress_meter::clock::now());
    };
    std::optional<interruption> ctrl_c(std::in_place, std::initializer_list<int>{SIGINT}, false);
    const bool complete = run_trials(read, plan);
    const bool interrupted = interruption::noted() != 0;
    ctrl_c.reset();
    progress.finish();
    // The report closes over the trials that completed, whatever stopped the rest.
    if (options.lines) {
        // a study's lines alone: the merge makes the summary
    } else if (options.json) {
        nlohmann::json rest = {{"summary", summary_json(totals, options.exact, params, changes)}};
        if (!complete) {
            rest["complete"] = false;
        }
        const std::string text = json_text(rest);
        std::printf("],%s\n", text.c_str() + 1);  // the object's members after the list
    } else {
        print_summary(totals, options.exact, params);
        if (options.exact) {
            print_epoch_summary(totals, params, changes);
        }
    }
    if (changes != nullptr && options.exact) {
        replay.epochs_exact(&first_exact, changes->exact);
    }
    const bool written =
        !replay.watching() ||
        finish_replay(replay, options, net, params, totals,
                      options.exact ? totals.usual_exact() : nullptr, first_exact.optimum());
    if (interrupted) {
        if (options.lines) {
            return 130;  // the study says what it holds
        }
        std::fprintf(stderr,
                     "colony: interrupted: the trials were stopped after %lld of %d; the report "
                     "covers those\n",
                     totals.trials(), plan.trials);
        return 130;
    }
    return complete && written ? 0 : 1;
}

}  // namespace colony
