// The goal's lower bounds: consistent and below the true distance on random
// graphs, with positions, landmarks or both; exact where a landmark lies
// behind the anthill; the straight line scaled by the fastest edge; the same
// on any number of threads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "answers/answers.h"
#include "network_of.h"

namespace colony {
namespace {

TEST(GoalBounds, AreConsistentLowerBoundsOnRandomGraphs) {
    std::mt19937 rng(5);
    const struct {
        const char* what;
        bool positions;
        int landmarks;
    } kinds[] = {{"the straight line", true, 0},
                 {"landmarks", false, 4},
                 {"both", true, 4},
                 {"more landmarks than nodes reach", false, 64}};
    for (int trial = 0; trial < 40; ++trial) {
        const int n = 2 + static_cast<int>(rng() % 30);
        std::vector<position> places;
        for (int v = 0; v < n; ++v) {
            places.push_back(
                {static_cast<double>(rng() % 1000), static_cast<double>(rng() % 1000)});
        }
        // Lengths from 0.6 to 2 times the straight line, some edges one way only.
        std::vector<fixture::edge_spec> edges;
        for (int e = 0; e < 3 * n; ++e) {
            const int a = static_cast<int>(rng() % n);
            const int b = static_cast<int>(rng() % n);
            const double line = std::hypot(places[a].x - places[b].x, places[a].y - places[b].y);
            if (a != b) {
                edges.push_back({a, b, std::ceil(line * (0.6 + (rng() % 15) / 10.0)) + 1});
            }
        }
        const int food = static_cast<int>(rng() % n);
        const network g = fixture::network_of(n, food, edges);
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(kind.what) + ", trial " + std::to_string(trial));
            network net = g;
            if (kind.positions) {
                net.set_positions(places);
            }
            const goal_bounds bounds = find_goal_bounds(net, kind.landmarks);
            const std::vector<double> d = fixture::relaxed_distances(net);
            const std::vector<double>& h = bounds.to_food;
            ASSERT_EQ(h.size(), static_cast<std::size_t>(n));
            EXPECT_EQ(h[static_cast<std::size_t>(food)], 0.0);
            for (int v = 0; v < n; ++v) {
                EXPECT_GE(h[static_cast<std::size_t>(v)], 0.0);
                if (std::isfinite(d[static_cast<std::size_t>(v)])) {
                    EXPECT_LE(h[static_cast<std::size_t>(v)], d[static_cast<std::size_t>(v)] + 1e-9)
                        << "node " << v;
                }
                for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
                    const auto to = static_cast<std::size_t>(net.edge_targets()[s]);
                    if (std::isfinite(d[to])) {  // where the food is reached from the edge's end
                        EXPECT_LE(h[static_cast<std::size_t>(v)],
                                  net.edge_lengths()[s] + h[to] + 1e-9)
                            << v << " -> " << to;
                    }
                }
            }
            EXPECT_LE(bounds.landmarks.size(), static_cast<std::size_t>(kind.landmarks));
            // The backward searches on threads of their own change no bit,
            // landmarks added for the quality (which waits for them) too.
            const goal_bounds alone = find_goal_bounds(net, kind.landmarks, 64, 0.99, 1);
            for (const int threads : {2, 3, 8}) {
                const goal_bounds beside = find_goal_bounds(net, kind.landmarks, 64, 0.99, threads);
                EXPECT_EQ(beside.to_food, alone.to_food) << threads << " threads";
                EXPECT_EQ(beside.landmarks, alone.landmarks) << threads << " threads";
                EXPECT_EQ(beside.quality, alone.quality) << threads << " threads";
            }
        }
    }
}

TEST(GoalBounds, ALandmarkBehindTheAnthillMakesThemExactAlongAChain) {
    // 0 - 1 - 2 - 3 - 4 both ways, lengths 1 to 4; the food at 4. The node
    // farthest from the food, 0, is the first landmark: d(0, 4) - d(0, v) is
    // the distance left.
    const network net = fixture::network_of(
        5, 4,
        {{0, 1, 1}, {1, 0, 1}, {1, 2, 2}, {2, 1, 2}, {2, 3, 3}, {3, 2, 3}, {3, 4, 4}, {4, 3, 4}});
    const goal_bounds bounds = find_goal_bounds(net, 1);
    EXPECT_EQ(bounds.landmarks, std::vector<int>{0});
    EXPECT_EQ(bounds.to_food, (std::vector<double>{10, 9, 7, 4, 0}));
}

// The bound's quality at the anthill, h(0) / d(0), and the landmarks added
// while it is below the wanted one.
TEST(GoalBounds, LandmarksAreAddedWhileTheBoundAtTheAnthillIsWeak) {
    // 0 -> 1 -> 2 -> 3 (3) beside a long loop 0 -> 4 -> 5 -> 3 (30) and the
    // way back 3 -> 6 -> 0 (20): directed, so d(0) = 3 takes a search of its own.
    const network net = fixture::network_of(7, 3,
                                            {{0, 1, 1},
                                             {1, 2, 1},
                                             {2, 3, 1},
                                             {0, 4, 10},
                                             {4, 5, 10},
                                             {5, 3, 10},
                                             {3, 6, 10},
                                             {6, 0, 10}});
    // The first landmark, 5, the farthest from the food, bounds nothing at 0.
    const goal_bounds one = find_goal_bounds(net, 1);
    EXPECT_EQ(one.landmarks, std::vector<int>{5});
    EXPECT_EQ(one.quality, 0.0);
    // Wanting it exact: landmarks until the anthill itself is one.
    const goal_bounds grown = find_goal_bounds(net, 1, 64, 1.0);
    EXPECT_EQ(grown.landmarks, (std::vector<int>{5, 4, 2, 1, 0}));
    EXPECT_EQ(grown.quality, 1.0);
    EXPECT_EQ(grown.to_food[0], 3.0);
    // At most three: short of it.
    const goal_bounds capped = find_goal_bounds(net, 1, 3, 1.0);
    EXPECT_EQ(capped.landmarks.size(), 3u);
    EXPECT_LT(*capped.quality, 1.0);
    EXPECT_FALSE(find_goal_bounds(net, 0).quality.has_value());  // no search, no measure
}

TEST(GoalBounds, ADagsSinkStillHasLandmarks) {
    // 0 -> 1 -> 2 -> 3 and 0 -> 2, the food at the sink 3, which reaches no
    // node: the landmark is the node farthest upstream, and the bounds exact.
    const network net = fixture::network_of(4, 3, {{0, 1, 1}, {1, 2, 2}, {2, 3, 3}, {0, 2, 5}});
    const goal_bounds bounds = find_goal_bounds(net, 2);
    ASSERT_FALSE(bounds.landmarks.empty());
    EXPECT_EQ(bounds.landmarks.front(), 0);
    EXPECT_EQ(bounds.to_food, (std::vector<double>{6, 5, 3, 0}));
}

TEST(GoalBounds, TheStraightLineIsScaledByTheFastestEdge) {
    // 0 (0, 0) -> 1 (3, 4) of length 10, 1 -> 2 (6, 8) of length 2.5: the
    // second edge covers 5 for 2.5, so every line counts half.
    network net = fixture::network_of(3, 2, {{0, 1, 10}, {1, 2, 2.5}, {0, 2, 50}});
    net.set_positions({{0, 0}, {3, 4}, {6, 8}});
    const goal_bounds bounds = find_goal_bounds(net, 0);
    EXPECT_EQ(bounds.scale, 0.5);
    EXPECT_EQ(bounds.to_food, (std::vector<double>{5, 2.5, 0}));
    EXPECT_TRUE(bounds.landmarks.empty());
}

}  // namespace
}  // namespace colony
