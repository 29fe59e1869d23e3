// --trials: many independent colonies on every core, a line for each and a
// summary, or one JSON document; Ctrl-C stops them with nothing half written.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "driver/progress.h"
#include "driver/report.h"
#include "graphe/graphe.h"
#include "main.h"

namespace colony {

namespace {

// volatile sig_atomic_t is the type a signal handler may portably write. report_trials clears it
// before each use, and its stop callback polls it.
volatile std::sig_atomic_t interrupted = 0;

// Sets the flag and does nothing else, since little more is allowed inside a handler; printing and
// stopping are left to report_trials.
extern "C" void note_interrupt(int) {
    interrupted = 1;
}

struct summary {
    int trials = 0;
    int found = 0;
    std::vector<int> costs;  // of the trials that found a path, sorted
    int optimal = 0;         // with --exact
    double mean_gap = 0.0;   // percent, with --exact and a positive optimum
};

// One pass over the trials. Those without a path count in s.trials alone, so the costs, the
// optimal count and the mean gap speak of found paths.
summary summarise(const network& net, const std::vector<trial_result>& results,
                  const exact_path* exact) {
    summary s;
    s.trials = static_cast<int>(results.size());
    double gaps = 0.0;
    for (const trial_result& r : results) {
        if (!r.path.found) {
            continue;
        }
        ++s.found;
        s.costs.push_back(r.path.cost);
        if (exact != nullptr && exact->found) {
            // Summed again as a double, since path.cost is a whole number and could match or miss
            // the optimum by its truncation alone.
            const double colony_cost = path_length(net, r.path.nodes);
            s.optimal += colony_cost == exact->cost ? 1 : 0;
            // A gap relative to a zero optimum has no meaning and would divide by zero. A colony
            // cost of 11 against an optimum of 10 adds 10 percent.
            if (exact->cost > 0.0) {
                gaps += (colony_cost - exact->cost) / exact->cost * 100.0;
            }
        }
    }
    std::sort(s.costs.begin(), s.costs.end());
    s.mean_gap = s.found > 0 ? gaps / s.found : 0.0;
    return s;
}

// The list must be sorted and not empty; both callers ask after checking that a path was found.
// {3, 5, 8} gives 5, {3, 5, 8, 10} gives 6.5: the cast makes the sum and the half a double.
double median(const std::vector<int>& sorted) {
    const std::size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2]
                      : (static_cast<double>(sorted[n / 2 - 1]) + sorted[n / 2]) / 2;
}

void print_console(const network& net, const std::vector<trial_result>& results,
                   const exact_path* exact) {
    for (std::size_t i = 0; i < results.size(); ++i) {
        const trial_result& r = results[i];
        std::printf("trial %zu: seed %u, lost %d, ", i + 1, r.seed, r.lost);
        if (r.path.found) {
            std::printf("found, cost %d, %zu nodes\n", r.path.cost, r.path.nodes.size());
        } else {
            std::puts("no path");
        }
    }
    // The totals are taken after the trials' lines, from the same results, so the two agree.
    const summary s = summarise(net, results, exact);
    std::printf("found in %d of %d trials", s.found, s.trials);
    if (s.found > 0) {
        std::printf("; cost best %d, median %g, worst %d", s.costs.front(), median(s.costs),
                    s.costs.back());
    }
    std::putchar('\n');
    if (exact == nullptr) {
        return;
    }
    if (!exact->found) {
        std::printf("exact shortest path: none, %s\n", exact->reason.c_str());
        return;
    }
    std::printf("the optimum, %.10g, found by %d of %d trials", exact->cost, s.optimal, s.trials);
    if (s.found > 0 && exact->cost > 0.0) {
        std::printf("; mean gap %.1f%%", s.mean_gap);
    }
    std::putchar('\n');
}

nlohmann::json summary_json(const network& net, const std::vector<trial_result>& results,
                            const exact_path* exact) {
    const summary s = summarise(net, results, exact);
    nlohmann::json j = {{"trials", s.trials}, {"found", s.found}};
    if (s.found > 0) {
        j["best"] = s.costs.front();
        j["median"] = median(s.costs);
        j["worst"] = s.costs.back();
    } else {
        // The keys stay, as null, so a reader finds them whether or not a path was found.
        j["best"] = j["median"] = j["worst"] = nullptr;
    }
    // With no exact path both keys are left out; with one, the gap is null where summarise had
    // nothing to divide by.
    if (exact != nullptr && exact->found) {
        j["optimal"] = s.optimal;
        j["mean_gap_percent"] =
            s.found > 0 && exact->cost > 0.0 ? nlohmann::json(s.mean_gap) : nlohmann::json(nullptr);
    }
    return j;
}

}  // namespace

int report_trials(const network& net, const run_options& options, const run_parameters& params) {
    exact_path exact;
    if (options.exact) {
        exact = find_exact_path(net);
    }
    // From here a null pointer stands for "no exact path asked for", which differs from one asked
    // for and not found.
    const exact_path* exact_ptr = options.exact ? &exact : nullptr;
    trial_plan plan;
    plan.trials = *options.trials;
    plan.params = params;
    // hardware_concurrency may answer 0 when it cannot tell; one thread is then used.
    plan.jobs = options.jobs > 0
                    ? options.jobs
                    : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    plan.stop = [] { return interrupted != 0; };
    progress_meter progress(stderr, isatty(STDERR_FILENO) == 1, progress_meter::clock::now(),
                            "trials");
    std::mutex progress_lock;
    std::atomic<int> done{0};
    // The count is atomic and the meter, which is not, is drawn under the lock. The callback
    // refers to locals of this function, so they must outlive run_trials.
    plan.trial_done = [&] {
        const int now_done = ++done;
        const std::lock_guard<std::mutex> hold(progress_lock);
        progress.update(now_done, plan.trials, progress_meter::clock::now());
    };
    // Cleared before the handler is in place, so a Ctrl-C from then on is not wiped out.
    interrupted = 0;
    void (*previous)(int) = std::signal(SIGINT, note_interrupt);
    if (previous == SIG_IGN) {
        std::signal(SIGINT, SIG_IGN);  // a run in the background keeps ignoring Ctrl-C
    }
    std::vector<trial_result> results;
    const bool complete = run_trials(net, plan, results);
    // Put back before anything is printed, so Ctrl-C during the report acts as it did before the
    // trials. SIG_ERR is no handler to restore, hence the default.
    std::signal(SIGINT, previous == SIG_ERR ? SIG_DFL : previous);
    progress.finish();
    // Asked before `complete`, so that a stop by the user is told as such: 130 is 128 plus
    // SIGINT's number, 2.
    if (interrupted != 0) {
        std::fputs("colony: interrupted: the trials were stopped, nothing is reported\n", stderr);
        return 130;
    }
    if (!complete) {
        return 1;
    }
    if (!options.json) {
        print_console(net, results, exact_ptr);
        return 0;
    }
    nlohmann::json trials = nlohmann::json::array();
    for (const trial_result& r : results) {
        // A copy for each trial, since the seed in the document must be the one that trial ran
        // with, not the shared one.
        run_parameters trial = params;
        trial.seed = r.seed;
        const run_record record{&options, &net, trial, r.lost, r.path, exact_ptr, {}, r.seconds};
        trials.push_back(run_json(record, false));
    }
    const nlohmann::json doc = {{"trials", trials},
                                {"summary", summary_json(net, results, exact_ptr)}};
    std::puts(doc.dump().c_str());
    return 0;
}

}  // namespace colony
