// Costs of the colony's inner loop, of the trials and of the matrix printer:
//   ns per rand() call and per draw of the colony's own generator, ns per
//   colony step with the edge lists and with the full-row rule (a sparse
//   500-node graph and a complete 30-node graph; the variants' moves are
//   kernel.cpp's), the wall time of one trial
//   and of one per core, and ns per printed cell (random short values, and a
//   real run's pheromone) against one printf call per cell.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "graphe/graphe.h"
#include "replay/replay.h"

namespace colony {
namespace {

// 500 nodes in a ring, each with three more edges at random; the ring lets
// every node reach the food.
graph sparse_graph() {
    std::mt19937 rng(500);
    graph g = create_graph(500, 0, 499);
    for (int v = 0; v < 500; ++v) {
        add_edge(g, v, (v + 1) % 500, 1.0 + static_cast<double>(rng() % 10));
        for (int k = 0; k < 3; ++k) {
            add_edge(g, v, static_cast<int>(rng() % 500), 1.0 + static_cast<double>(rng() % 10));
        }
    }
    return g;
}

graph complete_graph() {
    std::mt19937 rng(30);
    graph g = create_graph(30, 0, 29);
    for (int v = 0; v < 30; ++v) {
        for (int to = 0; to < 30; ++to) {
            if (to != v) {
                add_edge(g, v, to, 1.0 + static_cast<double>(rng() % 10));
            }
        }
    }
    return g;
}

void BM_rand(benchmark::State& state) {
    std::srand(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::rand());
    }
    state.counters["ns_per_rand"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_rand);

void BM_random_source(benchmark::State& state) {
    random_source random(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(random());
    }
    state.counters["ns_per_draw"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_random_source);

// Classic runs of state.range(0) ants on `net`, one per benchmark
// iteration on one state: the ns per step counted, the steps returned.
long long time_classic_steps(benchmark::State& state, const network& net) {
    run_state run(net, 1);
    const run_parameters params{static_cast<int>(state.range(0)), 0.1, 1};
    long long steps = 0;
    for (auto _ : state) {
        const colony_outcome outcome = run_method(run, params, nullptr, std::nullopt, false);
        steps += outcome.steps;
        benchmark::DoNotOptimize(outcome.lost);
    }
    state.counters["ns_per_step"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    return steps;
}

// Colony runs on one graph whose pheromone keeps building up; reports the
// time per step taken, the ants' records included. Enough ants per run that
// the setup weighs little.
template <graph (*Make)()>
void BM_colony_step(benchmark::State& state) {
    graph_handle g{Make()};
    const network net = network_from_graph(g);
    const long long steps = time_classic_steps(state, net);
    state.counters["steps_per_ant"] =
        static_cast<double>(steps) / static_cast<double>(state.iterations() * state.range(0));
}
BENCHMARK_TEMPLATE(BM_colony_step, sparse_graph)->Name("colony_step/sparse500")->Arg(100000);

BENCHMARK_TEMPLATE(BM_colony_step, complete_graph)->Name("colony_step/complete30")->Arg(100000);

// 1,000,000 nodes in a ring, each with three more edges at random (as
// scripts/graph.sh sparse makes them): a step's loads miss the caches.
const network& sparse1m() {
    static const network net = [] {
        const int n = 1000000;
        std::mt19937 rng(1);
        std::vector<network::pair_entry> pairs;
        for (int v = 0; v < n; ++v) {
            pairs.push_back({v, (v + 1) % n, 1.0 + static_cast<double>(rng() % 10)});
            for (int k = 0; k < 3; ++k) {
                const int to = static_cast<int>(rng() % n);
                if (to != v && to != (v + 1) % n) {
                    pairs.push_back({v, to, 1.0 + static_cast<double>(rng() % 10)});
                }
            }
        }
        std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
            return a.from != b.from ? a.from < b.from : a.to < b.to;
        });
        pairs.erase(std::unique(pairs.begin(), pairs.end(),
                                [](const auto& a, const auto& b) {
                                    return a.from == b.from && a.to == b.to;
                                }),
                    pairs.end());
        return network(n, 0, n - 1, std::move(pairs));
    }();
    return net;
}

void BM_colony_step_1m(benchmark::State& state) {
    time_classic_steps(state, sparse1m());
}
BENCHMARK(BM_colony_step_1m)->Name("colony_step/sparse1m")->Arg(4)->Unit(benchmark::kMillisecond);

// A run watched as --trace and --html watch it (0: not watched, 1: the
// report's frames, 2: the trace's records too), classic and MAX-MIN, on the
// same graph: what recording the moments costs the colony.
void BM_watched_run(benchmark::State& state) {
    graph_handle g{sparse_graph()};
    const network net = network_from_graph(g);
    run_state run(net, 1);
    run_parameters params{20000, 0.1, 1};
    params.how = state.range(0) == 0 ? method::classic : method::mmas;
    params.ants = params.how == method::classic ? 20000 : 5000;
    const long long watch = state.range(1);
    for (auto _ : state) {
        run.reset(1);
        frame_recorder frames(net, params.ants);
        std::size_t bytes = 0;
        std::vector<int> previous;  // the nodes of the record before
        const colony_watch watcher{default_trace_every(params.ants), [&](const colony_moment& m) {
                                       frames.see(m);
                                       if (watch == 2) {
                                           bytes +=
                                               trace_record(m, std::nullopt, {}, previous).size();
                                       }
                                   }};
        const colony_outcome outcome =
            run_method(run, params, nullptr, std::nullopt, true, watch > 0 ? &watcher : nullptr);
        benchmark::DoNotOptimize(outcome.lost);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_watched_run)
    ->Name("watched_run/sparse500")
    ->ArgNames({"mmas", "watch"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// K trials of 5000 ants each on the sparse 500-node graph, on K threads: with
// K the number of cores the wall time should stay close to one trial's.
void BM_trials(benchmark::State& state) {
    graph_handle g{sparse_graph()};
    const network net = network_from_graph(g);
    trial_plan plan;
    plan.trials = static_cast<int>(state.range(0));
    plan.jobs = plan.trials;
    plan.params = {5000, 0.1, 1};
    for (auto _ : state) {
        run_trials(net, plan);
    }
}
BENCHMARK(BM_trials)
    ->Name("trials/5000_ants_sparse500")
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

matrix* print_matrix() {
    std::mt19937_64 rng(1000);
    std::uniform_real_distribution<double> level(0.0, 20.0);
    matrix* m = matrix_create(1000, 1000, 0.0);
    for (int r = 0; r < 1000; ++r) {
        for (int c = 0; c < 1000; ++c) {
            m->data[r][c] = level(rng);
        }
    }
    return m;
}

void BM_print_matrix(benchmark::State& state) {
    matrix* m = print_matrix();
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        matrix_write(*m, sink);
    }
    state.counters["ns_per_cell"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::fclose(sink);
    matrix_destroy(m);
}
BENCHMARK(BM_print_matrix)->Name("print_1000x1000/matrix_print")->Unit(benchmark::kMillisecond);

// The pheromone matrix of a real run: 1000 nodes in a ring with three more
// edges each, after 2000 ants: nearly every cell is 1.00, the rest short values.
void BM_print_run_matrix(benchmark::State& state) {
    std::mt19937 rng(1000);
    graph g = create_graph(1000, 0, 999);
    for (int v = 0; v < 1000; ++v) {
        add_edge(g, v, (v + 1) % 1000, 1.0 + static_cast<double>(rng() % 10));
        for (int k = 0; k < 3; ++k) {
            add_edge(g, v, static_cast<int>(rng() % 1000), 1.0 + static_cast<double>(rng() % 10));
        }
    }
    program_random().seed(1);
    launch_colonization(g, 2000, 0.1);
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        matrix_write(*g->pheromone, sink);
    }
    state.counters["ns_per_cell"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::fclose(sink);
    destroy_graph(g);
}
BENCHMARK(BM_print_run_matrix)
    ->Name("print_1000x1000/run_pheromone")
    ->Unit(benchmark::kMillisecond);

void BM_printf_matrix(benchmark::State& state) {
    matrix* m = print_matrix();
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        for (int r = 0; r < m->rows; ++r) {
            for (int c = 0; c < m->cols; ++c) {
                std::fprintf(sink, "%0.2lf ", m->data[r][c]);
            }
        }
    }
    state.counters["ns_per_cell"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::fclose(sink);
    matrix_destroy(m);
}
BENCHMARK(BM_printf_matrix)->Name("print_1000x1000/printf_per_cell")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace colony

BENCHMARK_MAIN();
