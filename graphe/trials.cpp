// Many independent colonies on one graph at once: each thread owns a run
// state, the network is shared.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "graphe/graphe.h"

namespace colony {

// Runs the plan's trials on up to plan.jobs threads, the caller's included, which take trial
// indices from one shared counter. Each worker reuses its own run_state and writes only the
// results slot of the index it took, so the slots need no lock as long as results is not resized
// meanwhile. False means a stop or a lack of memory, and results may then hold default or
// cut-short entries.
bool run_trials(const network& net, const trial_plan& plan, std::vector<trial_result>& results) {
    results.assign(static_cast<std::size_t>(plan.trials > 0 ? plan.trials : 0), trial_result{});
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::atomic<bool> stopped{false};
    // Once plan.stop has returned true the answer is kept in stopped for all workers. Several
    // workers may call plan.stop at the same time.
    const auto should_stop = [&] {
        if (!stopped.load() && plan.stop && plan.stop()) {
            stopped = true;
        }
        return stopped.load() || failed.load();
    };
    const auto worker = [&] {
        try {
            run_state own(net, plan.params.seed);
            bool fresh = true;  // as made: pheromone 1.0, nothing reinforced
            for (int i = next++; i < plan.trials && !should_stop(); i = next++) {
                trial_result& r = results[static_cast<std::size_t>(i)];
                // The seed depends on the index, not on the thread: with a base seed of 7, trial 3
                // gets 10 whichever worker takes it.
                r.seed = plan.params.seed + static_cast<unsigned>(i);
                if (fresh) {
                    own.random().seed(r.seed);
                } else {
                    own.reset(r.seed);
                }
                fresh = false;
                const auto start = std::chrono::steady_clock::now();
                r.lost = run_colony(own, plan.params,
                                    [&](long long, long long) { return !should_stop(); });
                r.seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                r.path = find_best_path(own);
                if (plan.trial_done && !should_stop()) {
                    plan.trial_done();
                }
            }
        } catch (const std::bad_alloc&) {
            failed = true;
        }
    };
    const int jobs = std::max(1, std::min(plan.jobs, plan.trials));
    std::vector<std::thread> threads;
    try {
        for (int t = 1; t < jobs; ++t) {
            threads.emplace_back(worker);
        }
    } catch (const std::system_error&) {
        // Fewer threads than asked: the ones there are do all the trials.
    }
    // The calling thread works too, so four jobs start three threads, and the trials still run
    // when no thread could be started.
    worker();
    for (std::thread& t : threads) {
        t.join();
    }
    if (failed) {
        std::fputs("colony: not enough memory for the trials\n", stderr);
    }
    return !failed && !stopped;
}

}  // namespace colony
