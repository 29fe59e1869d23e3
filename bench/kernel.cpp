// The yardstick of a variant's move: a plain MAX-MIN walk written out by
// hand, on its own CSR copy of the graph, with a tabu list (one stamp per
// node, backing up out of dead ends as the variants do) and a roulette over
// tau * eta^2 computed once per iteration. Beside it, each variant's move on
// the same graphs: the 500-node sparse graph and a road-like grid of a
// million crossings.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "answers/answers.h"
#include "colony/choice.h"
#include "colony/colony.h"
#include "network/network.h"

namespace colony {
namespace {

// 500 nodes in a ring, each with three more edges at random (the graph of
// the other step benchmarks).
network sparse_network() {
    std::mt19937 rng(500);
    std::vector<network::pair_entry> pairs;
    for (int v = 0; v < 500; ++v) {
        pairs.push_back({v, (v + 1) % 500, 1.0 + static_cast<double>(rng() % 10)});
        for (int k = 0; k < 3; ++k) {
            pairs.push_back(
                {v, static_cast<int>(rng() % 500), 1.0 + static_cast<double>(rng() % 10)});
        }
    }
    // One pair for each ordered pair of nodes, the last given, as the classic reader keeps it.
    std::vector<network::pair_entry> kept;
    std::vector<std::vector<int>> at(500, std::vector<int>(500, -1));
    for (const network::pair_entry& p : pairs) {
        if (p.from == p.to) {
            continue;
        }
        int& slot = at[static_cast<std::size_t>(p.from)][static_cast<std::size_t>(p.to)];
        if (slot < 0) {
            slot = static_cast<int>(kept.size());
            kept.push_back(p);
        } else {
            kept[static_cast<std::size_t>(slot)] = p;
        }
    }
    return network(500, 0, 499, kept, edge_rule::positive);
}

// A side x side grid whose crossings are moved at random by up to a third of
// a block, streets both ways with their lengths as distances (blocks of 100),
// from one corner to the other.
network road_network(int side) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> shift(-33.0, 33.0);
    const int n = side * side;
    std::vector<double> x(static_cast<std::size_t>(n));
    std::vector<double> y(static_cast<std::size_t>(n));
    for (int v = 0; v < n; ++v) {
        x[static_cast<std::size_t>(v)] = (v % side) * 100.0 + shift(rng);
        y[static_cast<std::size_t>(v)] = (v / side) * 100.0 + shift(rng);
    }
    std::vector<network::pair_entry> pairs;
    const auto street = [&](int a, int b) {
        const auto ua = static_cast<std::size_t>(a);
        const auto ub = static_cast<std::size_t>(b);
        const double d = std::floor(std::hypot(x[ua] - x[ub], y[ua] - y[ub])) + 1.0;
        pairs.push_back({a, b, d});
        pairs.push_back({b, a, d});
    };
    for (int v = 0; v < n; ++v) {
        if (v % side + 1 < side) {
            street(v, v + 1);
        }
        if (v + side < n) {
            street(v, v + side);
        }
    }
    return network(n, 0, n - 1, std::move(pairs), edge_rule::positive);
}

const network& sparse500() {
    static const network net = sparse_network();
    return net;
}

const network& road1m() {
    static const network net = road_network(1000);
    return net;
}

const network& road10k() {
    static const network net = road_network(100);
    return net;
}

// The hand-written MAX-MIN: m ants an iteration, the iteration's best
// deposits, every level within [tau_max / 2n, tau_max]. Returns the moves.
class plain_kernel {
  public:
    explicit plain_kernel(const network& net) : food_(net.food()) {
        const int n = net.num();
        int degree = 0;
        first_.assign(static_cast<std::size_t>(n) + 1, 0);
        for (int v = 0; v < n; ++v) {
            for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
                const double length = net.edge_lengths()[s];
                if (length > 0.0 && std::isfinite(length) &&
                    net.reaches_food(net.edge_targets()[s])) {
                    target_.push_back(net.edge_targets()[s]);
                    length_.push_back(length);
                    eta_.push_back(1.0 / (length * length));
                }
            }
            first_[static_cast<std::size_t>(v) + 1] = static_cast<int>(target_.size());
            degree = std::max(degree, first_[static_cast<std::size_t>(v) + 1] -
                                          first_[static_cast<std::size_t>(v)]);
        }
        candidate_.assign(static_cast<std::size_t>(degree), 0);
        cumulative_.assign(static_cast<std::size_t>(degree), 0.0);
        tau_.assign(target_.size(), 1.0);
        weight_.assign(target_.size(), 0.0);
        blocked_.assign(static_cast<std::size_t>(n), 0);
        budget_ = 4LL * n + 1000;
        spread_ = 1.0 / (2.0 * std::max(2, n));
    }

    long long run(int walks, int m, double rho, unsigned seed) {
        random_source random(seed);
        long long moves = 0;
        double tau_max = 1.0 / (rho * 1e6);
        std::fill(tau_.begin(), tau_.end(), tau_max);
        refresh_weights();
        std::vector<int> best;
        for (int done = 0; done < walks; done += m) {
            double best_length = 0.0;
            best.clear();
            for (int k = 0; k < m; ++k) {
                const double length = walk(random, moves);
                if (length > 0.0 && (best.empty() || length < best_length)) {
                    best_length = length;
                    best = slots_;
                }
            }
            for (double& t : tau_) {
                t *= 1.0 - rho;
            }
            if (!best.empty()) {
                tau_max = std::max(tau_max, 1.0 / (rho * best_length));
                for (const int s : best) {
                    tau_[static_cast<std::size_t>(s)] += 1.0 / best_length;
                }
            }
            const double tau_min = tau_max * spread_;
            for (double& t : tau_) {
                t = std::min(tau_max, std::max(tau_min, t));
            }
            refresh_weights();
        }
        return moves;
    }

  private:
    void refresh_weights() {
        for (std::size_t s = 0; s < tau_.size(); ++s) {
            weight_[s] = tau_[s] * eta_[s];
        }
    }

    // One ant from node 0: the length of its walk to the food, or 0 when lost.
    double walk(random_source& random, long long& moves) {
        ++stamp_;
        path_.assign(1, 0);
        slots_.clear();
        blocked_[0] = stamp_;
        for (long long made = 0; path_.back() != food_; ++made, ++moves) {
            if (made >= budget_) {
                return 0.0;
            }
            const int at = path_.back();
            double total = 0.0;
            std::size_t count = 0;
            for (int s = first_[static_cast<std::size_t>(at)];
                 s < first_[static_cast<std::size_t>(at) + 1]; ++s) {
                if (blocked_[static_cast<std::size_t>(target_[static_cast<std::size_t>(s)])] !=
                    stamp_) {
                    total += weight_[static_cast<std::size_t>(s)];
                    candidate_[count] = s;
                    cumulative_[count] = total;
                    ++count;
                }
            }
            if (count == 0) {  // a dead end: back up, the node stays blocked
                path_.pop_back();
                if (path_.empty()) {
                    return 0.0;
                }
                slots_.pop_back();
                continue;
            }
            const double target = draw_value(random()) * total;
            std::size_t k = 0;
            while (k + 1 < count && cumulative_[k] < target) {
                ++k;
            }
            const int s = candidate_[k];
            const int to = target_[static_cast<std::size_t>(s)];
            blocked_[static_cast<std::size_t>(to)] = stamp_;
            path_.push_back(to);
            slots_.push_back(s);
        }
        double length = 0.0;
        for (const int s : slots_) {
            length += length_[static_cast<std::size_t>(s)];
        }
        return length;
    }

    int food_;
    std::vector<int> first_;
    std::vector<int> target_;
    std::vector<double> length_;
    std::vector<double> eta_;
    std::vector<double> tau_;
    std::vector<double> weight_;
    std::vector<unsigned> blocked_;
    unsigned stamp_ = 0;
    long long budget_;
    double spread_;
    std::vector<int> path_;
    std::vector<int> slots_;
    std::vector<int> candidate_;
    std::vector<double> cumulative_;
};

template <const network& (*Graph)()>
void BM_plain_kernel(benchmark::State& state) {
    const network& net = Graph();
    plain_kernel kernel(net);
    long long moves = 0;
    for (auto _ : state) {
        moves += kernel.run(static_cast<int>(state.range(0)), 10, 0.1, 1);
    }
    state.counters["ns_per_move"] = benchmark::Counter(
        static_cast<double>(moves), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Runs the colony of `params` on `net` once per benchmark iteration, from
// the same seed, and counts nanoseconds per move.
void time_runs(benchmark::State& state, const network& net, const run_parameters& params) {
    run_state run(net, 1);
    long long moves = 0;
    for (auto _ : state) {
        run.reset(1);
        const colony_outcome outcome = run_method(run, params);
        moves += outcome.steps;
        benchmark::DoNotOptimize(outcome.lost);
    }
    state.counters["ns_per_move"] = benchmark::Counter(
        static_cast<double>(moves), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <const network& (*Graph)(), method How, bool Learn = false>
void BM_variant_move(benchmark::State& state) {
    const network& net = Graph();
    run_parameters params{static_cast<int>(state.range(0)), 0.1, 1};
    params.how = How;
    params.learn = Learn;  // each move also raises the node's learned value
    time_runs(state, net, params);
}

// The same under the goal heuristic, its 8 landmarks found once: the way
// a learning colony is run, its values starting close to the distances.
template <bool Learn>
void BM_goal_move(benchmark::State& state) {
    const network& net = road1m();
    static const goal_bounds bounds = find_goal_bounds(net, large_graph_landmarks, 0, 0.0, 8);
    run_parameters params{static_cast<int>(state.range(0)), 0.02, 1};
    params.how = method::mmas;
    params.heuristic = heuristic_kind::goal;
    params.goal_bound = bounds.to_food;
    params.learn = Learn;
    time_runs(state, net, params);
}

// A run that meets changes against the same run without them: three
// streets of the corner-to-corner way given their own lengths again at a
// quarter and at three quarters of the walks, so that the network and the
// colony's work stay the same and what is timed is the changes' own cost
// (the run's copy of the network, the re-measured best walk, the weights
// made again, the trails evened around the streets).
void BM_changes(benchmark::State& state) {
    const network& net = road10k();
    const int walks = 4000;
    std::vector<change_epoch> epochs;
    if (state.range(0) != 0) {
        for (const long long at : {walks / 4, walks * 3 / 4}) {
            change_epoch epoch{at, {}};
            for (const int v : {10, 2020, 5050}) {  // crossings along the diagonal
                const int slot = net.find_edge(v, v + 1);
                epoch.changes.push_back({slot, net.edge_lengths()[slot]});
            }
            epochs.push_back(std::move(epoch));
        }
    }
    run_parameters params{walks, 0.02, 1};
    params.how = method::mmas;
    params.changes = epochs;
    time_runs(state, net, params);
}

BENCHMARK_TEMPLATE(BM_plain_kernel, sparse500)->Name("move/sparse500/plain_kernel")->Arg(20000);
BENCHMARK_TEMPLATE(BM_variant_move, sparse500, method::as)->Name("move/sparse500/as")->Arg(20000);
BENCHMARK_TEMPLATE(BM_variant_move, sparse500, method::eas)->Name("move/sparse500/eas")->Arg(20000);
BENCHMARK_TEMPLATE(BM_variant_move, sparse500, method::ras)->Name("move/sparse500/ras")->Arg(20000);
BENCHMARK_TEMPLATE(BM_variant_move, sparse500, method::mmas)
    ->Name("move/sparse500/mmas")
    ->Arg(20000);
BENCHMARK_TEMPLATE(BM_variant_move, sparse500, method::mmas, true)
    ->Name("move/sparse500/mmas_learn")
    ->Arg(20000);
BENCHMARK_TEMPLATE(BM_variant_move, sparse500, method::acs)->Name("move/sparse500/acs")->Arg(20000);
BENCHMARK_TEMPLATE(BM_plain_kernel, road1m)
    ->Name("move/road1m/plain_kernel")
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_variant_move, road1m, method::mmas)
    ->Name("move/road1m/mmas")
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_variant_move, road1m, method::mmas, true)
    ->Name("move/road1m/mmas_learn")
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_variant_move, road1m, method::acs)
    ->Name("move/road1m/acs")
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_TEMPLATE(BM_goal_move, false)
    ->Name("move/road1m/mmas_goal")
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_goal_move, true)
    ->Name("move/road1m/mmas_goal_learn")
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_changes)->Name("changes/road10k/none")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_changes)->Name("changes/road10k/two_epochs")->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace colony
