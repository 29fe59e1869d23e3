// Many independent colonies on one graph at once: each thread owns a
// pheromone matrix and a generator, the lengths are shared.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "graphe/graphe.h"
#include "graphe/internal.h"

namespace colony {

namespace {

// A graph record that borrows the lengths of another and owns its pheromone.
class trial_graph {
  public:
    explicit trial_graph(graph shared) : g_(new (std::nothrow) _graph{}) {
        if (g_ == nullptr) {
            return;
        }
        g_->num = shared->num;
        g_->edges = shared->edges;
        g_->pheromone = matrix_create(shared->num, shared->num, 1.0);
        g_->foumiliere = shared->foumiliere;
        g_->nourriture = shared->nourriture;
    }
    ~trial_graph() {
        if (g_ != nullptr) {
            g_->edges = nullptr;  // borrowed
            destroy_graph(g_);
        }
    }
    trial_graph(const trial_graph&) = delete;
    trial_graph& operator=(const trial_graph&) = delete;

    bool ok() const { return g_ != nullptr && g_->pheromone != nullptr; }
    graph get() const { return g_; }

    // Back to the state a graph has after reading: pheromone 1.0, nothing reinforced.
    void reset() {
        for (int row = 0; row < g_->num; ++row) {
            std::fill(g_->pheromone->data[row], g_->pheromone->data[row] + g_->num, 1.0);
        }
        std::fill(g_->reinforced.begin(), g_->reinforced.end(), false);
    }

  private:
    graph g_;
};

}  // namespace

bool run_trials(graph g, const trial_plan& plan, std::vector<trial_result>& results) {
    results.assign(static_cast<std::size_t>(plan.trials > 0 ? plan.trials : 0), trial_result{});
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::atomic<bool> stopped{false};
    const auto should_stop = [&] {
        if (!stopped.load() && plan.stop && plan.stop()) {
            stopped = true;
        }
        return stopped.load() || failed.load();
    };
    const auto worker = [&] {
        try {
            trial_graph own(g);
            if (!own.ok()) {
                failed = true;
                return;
            }
            bool fresh = true;  // as made: pheromone 1.0, nothing reinforced
            for (int i = next++; i < plan.trials && !should_stop(); i = next++) {
                if (!fresh) {
                    own.reset();
                }
                fresh = false;
                trial_result& r = results[static_cast<std::size_t>(i)];
                r.seed = plan.first_seed + static_cast<unsigned>(i);
                random_source random(r.seed);
                colony_run_options how;
                how.random = &random;
                how.progress = [&](long long, long long) { return !should_stop(); };
                const auto start = std::chrono::steady_clock::now();
                r.lost = run_colony(own.get(), plan.ants, plan.rate, how);
                r.seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                r.path = find_best_path(own.get());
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
