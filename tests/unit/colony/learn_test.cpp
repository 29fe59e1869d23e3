// The learned bound: LRTA*'s update worked by hand, an ant's own values read
// back on a dead end, every learned value at most the distance to the food
// in every epoch of random changes, the same bits on any number of threads,
// and lrta reaching an optimum that the colony without it misses.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "colony/colony.h"
#include "internal/learned.h"
#include "network_of.h"

namespace colony {
namespace {

using fixture::network_of;
using fixture::relaxed_distances;

run_parameters learning(method how, int walks, unsigned seed = 1) {
    run_parameters params{walks, 0.02, seed};
    params.how = how;
    params.learn = true;
    return params;
}

TEST(Learning, LrtaRaisesEachNodeToItsLowestArcWalkByWalk) {
    // 0 -> 1 (1), 0 -> 2 (4), 1 -> 3 (5), 2 -> 3 (1); the food 3. Distances
    // 5, 5, 1, 0, from 0 everywhere.
    const network net = network_of(4, 3, {{0, 1, 1}, {0, 2, 4}, {1, 3, 5}, {2, 3, 1}});
    const struct {
        int walks;
        std::vector<double> learned;
        std::vector<int> best;
    } cases[] = {
        // At 0: min(1 + 0, 4 + 0) = 1, on to 1; at 1: 5 + 0, on to the food.
        {1, {1, 5, 0, 0}, {0, 1, 3}},
        // At 0: min(1 + 5, 4 + 0) = 4, on to 2; at 2: 1 + 0.
        {2, {4, 5, 1, 0}, {0, 2, 3}},
        // At 0: min(1 + 5, 4 + 1) = 5: every value exact.
        {3, {5, 5, 1, 0}, {0, 2, 3}},
    };
    for (const auto& c : cases) {
        run_state state(net, 1);
        const colony_outcome out = run_method(state, learning(method::lrta, c.walks), nullptr, 5.0);
        EXPECT_EQ(out.learned.values, c.learned) << c.walks;
        EXPECT_EQ(out.walk.nodes, c.best) << c.walks;
        EXPECT_EQ(out.learned.visited, (std::vector<char>{1, 1, char(c.walks > 1), 0})) << c.walks;
    }
    run_state state(net, 1);
    EXPECT_EQ(run_method(state, learning(method::lrta, 3), nullptr, 5.0).optimum_after, 2);
}

TEST(Learning, AnAntReadsItsOwnValuesBackOutOfADeadEnd) {
    // Both ways: 0 - 1 - 2 (the food) and the leaf 3 off 1, every length 1.
    const network net =
        network_of(4, 2, {{0, 1, 1}, {1, 0, 1}, {1, 2, 1}, {2, 1, 1}, {1, 3, 1}, {3, 1, 1}});
    // One ant, from values 0. Leaving 0: 1 + h(1) = 1. Leaving 1: its
    // lowest arc 1 + h(2) = 1. Into the leaf 3 (half the seeds): leaving
    // it backwards, 1 + its own h(1) = 2, where the iteration's h(1) = 0
    // would give 1; back at 1, 3's 1 + 2 does not lower 1 + h(2) = 1.
    bool into_the_leaf = false;
    bool straight_on = false;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        run_parameters params = learning(method::as, 1, seed);
        params.colony_size = 1;
        run_state state(net, seed);
        const colony_outcome out = run_method(state, params);
        const bool leaf = out.learned.visited[3] != 0;
        into_the_leaf = into_the_leaf || leaf;
        straight_on = straight_on || !leaf;
        EXPECT_EQ(out.learned.values, (std::vector<double>{1, 1, 0, leaf ? 2.0 : 0.0})) << seed;
    }
    EXPECT_TRUE(into_the_leaf);
    EXPECT_TRUE(straight_on);
}

// A random graph of n nodes, both ways between some pairs, lengths 1 to 9.
network random_graph(std::mt19937& rng, int n) {
    std::vector<fixture::edge_spec> edges;
    for (int v = 1; v < n; ++v) {  // a tree, so that most nodes reach the food
        const int u = static_cast<int>(rng() % static_cast<unsigned>(v));
        edges.push_back({u, v, 1.0 + static_cast<double>(rng() % 9)});
        edges.push_back({v, u, 1.0 + static_cast<double>(rng() % 9)});
    }
    for (int e = 0; e < 2 * n; ++e) {
        const int a = static_cast<int>(rng() % static_cast<unsigned>(n));
        const int b = static_cast<int>(rng() % static_cast<unsigned>(n));
        if (a != b) {
            edges.push_back({a, b, 1.0 + static_cast<double>(rng() % 9)});
        }
    }
    return network_of(n, n - 1, edges);
}

TEST(Learning, NoLearnedValueIsEverAboveTheDistanceToTheFood) {
    std::mt19937 rng(17);
    long long checked = 0;
    long long exact = 0;
    for (int graph = 0; graph < 12; ++graph) {
        const network net = random_graph(rng, 12 + static_cast<int>(rng() % 40));
        // Four epochs of changes: lengths that fall, rise, close and reopen.
        std::vector<change_epoch> epochs;
        std::vector<double> lowest(net.edge_lengths(), net.edge_lengths() + net.edge_count());
        for (int e = 1; e <= 4; ++e) {
            change_epoch epoch{100LL * e, {}};
            for (int k = 0; k < 6; ++k) {
                const int slot = static_cast<int>(rng() % net.edge_count());
                const unsigned kind = rng() % 3;
                const std::optional<double> length =
                    kind == 0 ? std::nullopt : std::optional<double>(1.0 + rng() % 9);
                epoch.changes.push_back({slot, length});
                if (length) {
                    lowest[static_cast<std::size_t>(slot)] =
                        std::min(lowest[static_cast<std::size_t>(slot)], *length);
                }
            }
            epochs.push_back(epoch);
        }
        // A bound for every epoch: the distances with each edge at its lowest.
        std::vector<network::edge_change> at_lowest;
        for (std::size_t s = 0; s < lowest.size(); ++s) {
            at_lowest.push_back({static_cast<int>(s), lowest[s]});
        }
        network lowest_net = net;
        lowest_net.change_edges(at_lowest);
        std::vector<double> bound = relaxed_distances(lowest_net);

        const auto finite = [](std::vector<double> h) {
            for (double& v : h) {
                v = std::isfinite(v) ? v : 0.0;
            }
            return h;
        };
        bound = finite(bound);
        // Each epoch's own bound: its exact distances, the tightest there is.
        std::vector<std::vector<double>> own = {finite(relaxed_distances(net))};
        network epoch_net = net;
        for (const change_epoch& e : epochs) {
            epoch_net.change_edges(e.changes);
            own.push_back(finite(relaxed_distances(epoch_net)));
        }
        for (const method how : {method::mmas, method::acs, method::lrta}) {
            for (const int start : {0, 1, 2}) {  // from 0, the bound, and each epoch's too
                for (const bool restart : {false, true}) {
                    SCOPED_TRACE(std::string(method_name(how)) + " graph " + std::to_string(graph) +
                                 " start " + std::to_string(start) + (restart ? " restart" : ""));
                    run_parameters params = learning(how, 500, 3);
                    params.changes = epochs;
                    params.restart_on_change = restart;
                    if (start > 0) {
                        params.heuristic = heuristic_kind::goal;
                        params.goal_bound = bound;
                    }
                    if (start > 1) {
                        params.epoch_goal_bounds = own;
                    }
                    const colony_watch watch{1, [&](const colony_moment& m) {
                                                 ASSERT_NE(m.learned, nullptr);
                                                 const std::vector<double> d =
                                                     relaxed_distances(m.state->net());
                                                 for (std::size_t v = 0; v < d.size(); ++v) {
                                                     ASSERT_LE((*m.learned)[v], d[v])
                                                         << "node " << v << " epoch " << m.epoch;
                                                     ++checked;
                                                     exact += (*m.learned)[v] == d[v] ? 1 : 0;
                                                 }
                                             }};
                    run_state state(net, 3);
                    run_method(state, params, nullptr, std::nullopt, true, &watch);
                }
            }
        }
    }
    // The values learn: many reach the distance itself.
    EXPECT_GT(exact, checked / 4);
}

TEST(Learning, AChangeKeepsTheValuesItCannotHaveMadeTooHigh) {
    // 0 -> 1 -> 2 -> 3 (the food), 4 -> 2, and 0 -> 3: distances 1, 2, 1, 0, 2.
    network net = network_of(5, 3, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {0, 3, 1}, {4, 2, 1}});
    const std::vector<double> bound(5, 0.5);  // holds in every epoch
    const std::vector<std::vector<double>> own = {{1, 2, 1, 0, 2}, {1, 1, 1, 0, 1}};
    run_parameters params = learning(method::mmas, 10);
    params.heuristic = heuristic_kind::goal;
    params.goal_bound = bound;
    params.epoch_goal_bounds = own;
    const auto learned = [](const goal_values& g) { return g.learned(); };
    {
        goal_values values(net, params);
        EXPECT_EQ(learned(values), (std::vector<double>{0.5, 0.5, 0.5, 0, 0.5}));
        values.raise(0, 1);
        values.raise(1, 2);
        values.raise(4, 2);
        // 1 -> 2 falls from 1 to 0.5: the nodes that reach 1 (0 and 1 itself)
        // go back to the bound, 4 keeps its 2, and every value rises to
        // epoch 1's own bound.
        net.change_edges({{net.find_edge(1, 2), 0.5}});
        values.changed({net.find_edge(1, 2)}, false, 1);
        EXPECT_EQ(learned(values), (std::vector<double>{1, 1, 1, 0, 2}));
        EXPECT_EQ(values.visited(), (std::vector<char>{1, 1, 0, 0, 1}));
        // A fresh colony starts from the epoch's own bound, nothing visited.
        values.changed({}, true, 1);
        EXPECT_EQ(learned(values), own[1]);
        EXPECT_EQ(values.visited(), std::vector<char>(5, 0));
    }
    {
        // A closure makes no value too high: all kept, risen to the epoch's bound.
        goal_values values(net, params);
        values.raise(4, 3);
        values.changed({}, false, 1);
        EXPECT_EQ(learned(values), (std::vector<double>{1, 1, 1, 0, 3}));
    }
}

TEST(Learning, TheSameBitsOnAnyNumberOfThreads) {
    std::mt19937 rng(23);
    const network net = random_graph(rng, 300);
    for (const method how : {method::as, method::mmas}) {
        SCOPED_TRACE(method_name(how));
        run_parameters params = learning(how, 2000, 9);
        params.colony_size = 25;
        params.local_search = how == method::mmas;
        run_state one(net, 9);
        const colony_outcome alone = run_method(one, params);
        for (const int threads : {2, 7}) {
            params.threads = threads;
            run_state many(net, 9);
            const colony_outcome side_by_side = run_method(many, params);
            EXPECT_EQ(std::memcmp(alone.learned.values.data(), side_by_side.learned.values.data(),
                                  sizeof(double) * alone.learned.values.size()),
                      0)
                << threads;
            EXPECT_EQ(side_by_side.learned.visited, alone.learned.visited) << threads;
            EXPECT_EQ(side_by_side.walk.nodes, alone.walk.nodes) << threads;
            EXPECT_EQ(side_by_side.steps, alone.steps) << threads;
            EXPECT_EQ(std::memcmp(one.levels(), many.levels(), sizeof(double) * net.edge_count()),
                      0)
                << threads;
        }
    }
}

TEST(Learning, LrtaFindsTheOptimumWhereTheColonyAloneDoesNot) {
    // A ladder of 30 rungs: from each s(i) a bait of length 1 to b(i), which
    // goes on to s(i + 1) for 5 more, or straight on for 2. The shortest
    // edge is the bait at every rung: the optimum, 60, takes none.
    const int rungs = 30;
    std::vector<fixture::edge_spec> edges;
    const auto s = [](int i) { return 2 * i; };
    const auto b = [](int i) { return 2 * i + 1; };
    for (int i = 0; i < rungs; ++i) {
        edges.push_back({s(i), b(i), 1});
        edges.push_back({b(i), s(i + 1), 5});
        edges.push_back({s(i), s(i + 1), 2});
    }
    const network net = network_of(2 * rungs + 1, s(rungs), edges);
    const double optimum = 2.0 * rungs;
    for (const method how : {method::as, method::mmas, method::acs}) {
        run_parameters params{1000, 0.02, 4};
        params.how = how;
        run_state state(net, 4);
        const colony_outcome plain = run_method(state, params, nullptr, optimum);
        EXPECT_GT(plain.walk.length, optimum) << method_name(how);
    }
    run_state state(net, 4);
    const colony_outcome lrta =
        run_method(state, learning(method::lrta, 1000, 4), nullptr, optimum);
    EXPECT_EQ(lrta.walk.length, optimum);
    EXPECT_GE(lrta.optimum_after, 1);
    // The colony that learns the same way finds it too.
    run_parameters params = learning(method::mmas, 1000, 4);
    run_state colony(net, 4);
    EXPECT_EQ(run_method(colony, params, nullptr, optimum).walk.length, optimum);
}

}  // namespace
}  // namespace colony
