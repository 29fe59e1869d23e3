// The exact shortest path: hand-checked graphs, and random graphs against a
// plain Bellman-Ford and an enumeration of every simple path written here.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "answers/answers.h"
#include "network_of.h"

namespace colony {
namespace {

using fixture::network_of;

TEST(Exact, HandCheckedGraphs) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        int num;
        int food;
        std::vector<fixture::edge_spec> edges;
        bool found;
        std::vector<int> nodes;
        double cost;
        const char* reason;
    } cases[] = {
        {"the cheaper of two routes",
         5,
         4,
         {{0, 1, 1}, {1, 4, 8}, {0, 2, 2}, {2, 3, 3}, {3, 4, 1}},
         true,
         {0, 2, 3, 4},
         6,
         ""},
        {"ties go to the lexicographically smallest",
         4,
         3,
         {{0, 2, 1}, {2, 3, 1}, {0, 1, 1}, {1, 3, 1}},
         true,
         {0, 1, 3},
         2,
         ""},
        {"a tie decided late",
         5,
         4,
         {{0, 1, 1}, {1, 3, 2}, {0, 2, 2}, {2, 3, 1}, {3, 4, 1}, {1, 2, 1}},
         true,
         {0, 1, 2, 3, 4},
         4,
         ""},
        {"the food is node 0", 3, 0, {{0, 1, 1}}, true, {0}, 0, ""},
        {"fractional lengths add as doubles",
         3,
         2,
         {{0, 1, 1.25}, {1, 2, 2.5}},
         true,
         {0, 1, 2},
         3.75,
         ""},
        {"a negative length",
         4,
         3,
         {{0, 1, 5}, {1, 3, -3}, {0, 2, 1}, {2, 3, 2}},
         true,
         {0, 1, 3},
         2,
         ""},
        {"lengths below 1 and infinite ones are no way",
         3,
         2,
         {{0, 2, 0.5}, {0, 1, inf}, {1, 2, 1}},
         false,
         {},
         0,
         "the food cannot be reached"},
        {"the food cannot be reached",
         3,
         2,
         {{0, 1, 1}, {2, 1, 1}},
         false,
         {},
         0,
         "the food cannot be reached"},
        {"the food outside the graph",
         3,
         7,
         {{0, 1, 1}},
         false,
         {},
         0,
         "the food cannot be reached"},
        {"a negative cycle on the way",
         4,
         3,
         {{0, 1, 1}, {1, 2, -3}, {2, 1, 1}, {2, 3, 1}},
         false,
         {},
         0,
         "a negative cycle can be reached"},
        // 1 -> 2 -> 1 costs 0; from 1 the lowest next node, 2, only leads back.
        {"a cycle of length 0 on the way",
         4,
         3,
         {{0, 1, 1}, {1, 2, -1}, {2, 1, 1}, {1, 3, 1}},
         true,
         {0, 1, 3},
         2,
         ""},
        // 0 -> 1 -> 0 costs 0: from 1 the way back to the start is taken, so
        // the search backs up to node 0 itself and tries its next edge.
        {"a cycle of length 0 through the start",
         4,
         3,
         {{0, 1, 1}, {1, 0, -1}, {0, 2, 2}, {2, 3, 1}},
         true,
         {0, 2, 3},
         3,
         ""},
        {"a negative cycle off the way does not matter",
         4,
         3,
         {{0, 3, 4}, {0, 1, 1}, {1, 2, -3}, {2, 1, 1}},
         true,
         {0, 3},
         4,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const exact_path e = find_exact_path(network_of(c.num, c.food, c.edges));
        EXPECT_EQ(e.found, c.found);
        EXPECT_EQ(e.nodes, c.nodes);
        if (c.found) {
            EXPECT_EQ(e.cost, c.cost);
        } else {
            EXPECT_EQ(e.reason, c.reason);
        }
    }
}

// The network's pairs as a matrix: a -> b's length, where it is a pair of
// finite length.
std::vector<std::vector<std::optional<double>>> usable_pairs(const network& net) {
    const auto n = static_cast<std::size_t>(net.num());
    std::vector<std::vector<std::optional<double>>> length(n,
                                                           std::vector<std::optional<double>>(n));
    for (int a = 0; a < net.num(); ++a) {
        for (int s = net.pair_first(a); s < net.pair_first(a + 1); ++s) {
            if (std::isfinite(net.pair_length(s))) {
                length[static_cast<std::size_t>(a)][static_cast<std::size_t>(net.pair_to(s))] =
                    net.pair_length(s);
            }
        }
    }
    return length;
}

// Distances from node 0 by plain Bellman-Ford over the pairs a walk from 0 to
// the food can use; false when a negative cycle lies on such a way.
bool plain_bellman_ford(const network& net, std::vector<double>& dist) {
    const int n = net.num();
    const auto length = usable_pairs(net);
    auto usable = [&](int a, int b) {
        return length[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)].has_value();
    };
    auto of = [&](int a, int b) {
        return *length[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
    };
    // Nodes from which the food can be reached.
    std::vector<bool> to_food(n, false);
    to_food[net.food()] = true;
    for (int round = 0; round < n; ++round) {
        for (int a = 0; a < n; ++a) {
            for (int b = 0; b < n; ++b) {
                if (usable(a, b) && to_food[b]) {
                    to_food[a] = true;
                }
            }
        }
    }
    const double inf = std::numeric_limits<double>::infinity();
    dist.assign(n, inf);
    dist[0] = 0.0;
    for (int round = 0; round <= n; ++round) {
        bool changed = false;
        for (int a = 0; a < n; ++a) {
            for (int b = 0; b < n; ++b) {
                if (usable(a, b) && to_food[a] && to_food[b] && dist[a] < inf &&
                    dist[a] + of(a, b) < dist[b]) {
                    dist[b] = dist[a] + of(a, b);
                    changed = true;
                }
            }
        }
        if (!changed) {
            return true;
        }
    }
    return false;
}

// The lexicographically smallest of the cheapest simple paths from 0 to the
// food, by enumerating them all.
std::vector<int> cheapest_simple_path(const network& net, double* cost) {
    const auto length = usable_pairs(net);
    std::vector<int> best;
    double best_cost = std::numeric_limits<double>::infinity();
    std::vector<int> path{0};
    std::vector<bool> on(net.num(), false);
    on[0] = true;
    std::function<void(double)> extend = [&](double so_far) {
        const int at = path.back();
        if (at == net.food()) {
            if (so_far < best_cost || (so_far == best_cost && path < best)) {
                best_cost = so_far;
                best = path;
            }
            return;
        }
        for (int v = 0; v < net.num(); ++v) {
            const std::optional<double>& l =
                length[static_cast<std::size_t>(at)][static_cast<std::size_t>(v)];
            if (!on[v] && l) {
                on[v] = true;
                path.push_back(v);
                extend(so_far + *l);
                path.pop_back();
                on[v] = false;
            }
        }
    };
    extend(0.0);
    *cost = best_cost;
    return best;
}

TEST(Exact, AgreesWithPlainBellmanFordAndEveryPath) {
    std::mt19937 rng(11);
    int found = 0;
    int cycles = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const int n = 2 + static_cast<int>(rng() % 6);
        const bool negatives = trial % 3 == 0;
        std::vector<fixture::edge_spec> edges;
        for (int a = 0; a < n; ++a) {
            for (int b = 0; b < n; ++b) {
                if (a != b && rng() % 3 == 0) {
                    // Small integer lengths, so that ties are common.
                    double length = 1.0 + static_cast<double>(rng() % 4);
                    if (negatives && rng() % 4 == 0) {
                        length = -length;
                    }
                    edges.push_back({a, b, length});
                }
            }
        }
        const network g = network_of(n, 1 + static_cast<int>(rng() % (n - 1)), edges);
        SCOPED_TRACE("trial " + std::to_string(trial));
        const exact_path e = find_exact_path(g);
        std::vector<double> dist;
        if (!plain_bellman_ford(g, dist)) {
            ++cycles;
            EXPECT_FALSE(e.found);
            EXPECT_EQ(e.reason, "a negative cycle can be reached");
            continue;
        }
        if (std::isinf(dist[g.food()])) {
            EXPECT_FALSE(e.found);
            EXPECT_EQ(e.reason, "the food cannot be reached");
            continue;
        }
        ++found;
        ASSERT_TRUE(e.found) << e.reason;
        EXPECT_EQ(e.cost, dist[g.food()]);
        double simple_cost = 0.0;
        EXPECT_EQ(e.nodes, cheapest_simple_path(g, &simple_cost));
        EXPECT_EQ(simple_cost, e.cost);
    }
    EXPECT_GT(found, 100);
    EXPECT_GT(cycles, 5);
}

// A run's copy of the network changed between two walks: a closed edge
// keeps its slot at +infinity (its stored pair too, where the pairs and the
// ant edges are laid out apart), the food's reach and the exact path follow,
// and a length reopens it. Both layouts: every pair an ant edge, and a pair
// the ants do not take (0.5, by the classic rule) beside them.
TEST(Exact, ClosingAndReopeningAnEdge) {
    for (const edge_rule rule : {edge_rule::positive, edge_rule::truncation}) {
        SCOPED_TRACE(rule == edge_rule::positive ? "shared layout" : "apart");
        std::vector<network::pair_entry> pairs = {{0, 1, 1}, {1, 3, 1}, {0, 2, 5}, {2, 3, 5}};
        if (rule == edge_rule::truncation) {
            pairs.push_back({0, 3, 0.5});
        }
        network net(4, 0, 3, pairs, rule);
        const int short_way = net.find_edge(1, 3);
        EXPECT_EQ(net.edge_source(short_way), 1);
        net.change_edges({{short_way, std::nullopt}});
        EXPECT_TRUE(net.edge_closed(short_way));
        EXPECT_FALSE(net.reaches_food(1));
        EXPECT_TRUE(std::isinf(net.length(1, 3)));
        EXPECT_EQ(net.edge_inv_lengths()[short_way], 0.0);
        EXPECT_EQ(find_exact_path(net).nodes, (std::vector<int>{0, 2, 3}));
        net.change_edges({{short_way, 3.0}, {net.find_edge(0, 2), 6.0}});
        EXPECT_FALSE(net.edge_closed(short_way));
        EXPECT_TRUE(net.reaches_food(1));
        EXPECT_EQ(net.length(1, 3), 3.0);
        EXPECT_EQ(net.edge_lengths()[short_way], 3.0);
        const exact_path e = find_exact_path(net);
        EXPECT_EQ(e.nodes, (std::vector<int>{0, 1, 3}));
        EXPECT_EQ(e.cost, 4.0);
        if (rule == edge_rule::truncation) {
            EXPECT_EQ(net.length(0, 3), 0.5);  // the pair beside them is untouched
        }
    }
}

}  // namespace
}  // namespace colony
