// Many independent colonies on one graph at once: each thread owns a run
// state, the network is shared, and the results leave in trial order.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "answers/answers.h"
#include "sys/threads.h"

namespace colony {

namespace {

// The trials' shared bookkeeping: which trial is next to start, which is
// next to hand out, and the results that wait for an earlier one.
class trial_queue {
  public:
    trial_queue(const trial_plan& plan, int window) : plan_(plan), window_(window) {}

    // The next trial to run, or -1 when there is none (or the trials
    // stopped). Waits while `window` trials are ahead of the one to hand out.
    int claim() {
        std::unique_lock<std::mutex> hold(lock_);
        ready_.wait(hold,
                    [&] { return over_ || next_ >= plan_.trials || next_ < shown_ + window_; });
        if (over_ || next_ >= plan_.trials) {
            return -1;
        }
        return next_++;
    }

    // A trial's result: handed out at once when it is next, else kept until
    // the trials before it are.
    void done(int trial, trial_result&& result) {
        std::lock_guard<std::mutex> hold(lock_);
        waiting_.emplace(trial, std::move(result));
        for (auto it = waiting_.find(shown_); it != waiting_.end() && !over_;
             it = waiting_.find(shown_)) {
            if (plan_.result) {
                plan_.result(shown_, it->second);
            }
            waiting_.erase(it);
            ++shown_;
        }
        ready_.notify_all();
    }

    // Ends the trials: no trial starts or is handed out after this.
    void end() {
        std::lock_guard<std::mutex> hold(lock_);
        over_ = true;
        ready_.notify_all();
    }

    bool over() {
        std::lock_guard<std::mutex> hold(lock_);
        return over_;
    }

  private:
    const trial_plan& plan_;
    const int window_;
    std::mutex lock_;
    std::condition_variable ready_;
    int next_ = 0;
    int shown_ = 0;
    bool over_ = false;
    std::map<int, trial_result> waiting_;
};

}  // namespace

bool run_trials(const network& net, const trial_plan& plan) {
    const int jobs = std::max(1, std::min(plan.jobs, plan.trials));
    trial_queue queue(plan, 4 * jobs);
    std::atomic<bool> failed{false};
    std::atomic<bool> stopped{false};
    const auto should_stop = [&] {
        if (!stopped.load() && plan.stop && plan.stop()) {
            stopped = true;
            queue.end();
        }
        return stopped.load() || failed.load();
    };
    const auto worker = [&] {
        try {
            run_state own(net, plan.params.seed);
            bool fresh = true;  // as made: pheromone 1.0, nothing reinforced
            for (int i = queue.claim(); i >= 0 && !should_stop(); i = queue.claim()) {
                trial_result r;
                run_parameters params = plan.params;
                params.seed = trial_seed(plan.params.seed, i);
                if (fresh) {
                    own.random().seed(params.seed);
                } else {
                    own.reset(params.seed);
                }
                fresh = false;
                std::optional<colony_watch> watch;
                if (plan.watcher) {
                    r.watcher = plan.watcher(i);
                    watch.emplace(colony_watch{
                        plan.watch_every, [&r](const colony_moment& m) { r.watcher->see(m); }});
                }
                r.run = run_once(
                    own, params, [&](long long, long long) { return !should_stop(); }, plan.optimum,
                    plan.keep_walk, watch ? &*watch : nullptr);
                if (!should_stop()) {
                    queue.done(i, std::move(r));
                }
            }
        } catch (const std::bad_alloc&) {
            failed = true;
            queue.end();
        }
    };
    // One worker a thread, each taking trials until none is left.
    thread_team team(jobs);
    team.run(team.size(), [&worker](int, int) { worker(); });
    if (failed) {
        std::fputs("colony: not enough memory for the trials\n", stderr);
    }
    return !failed && !stopped;
}

}  // namespace colony
