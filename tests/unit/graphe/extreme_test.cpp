// Valid but extreme input finishes in bounded time with a sound result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "graphe/graphe.h"
#include "support.h"

namespace colony {
namespace {

TEST(Extreme, TenMillionAntsOnASmallGraph) {
    fixture::graph_handle gr = fixture::make_graph(2, 1, {{0, 1, 4}});
    program_random().seed(1);
    EXPECT_EQ(launch_colonization(gr, 10000000, 0.5), 0);
    // x -> 0.5 x + 0.25 settles on its fixed point 0.5.
    EXPECT_EQ(gr->pheromone->data[0][1], 0.5);
}

TEST(Extreme, RatesAtBothEndsKeepThePheromoneFinite) {
    for (double rho : {1e-9, 0.999999}) {
        fixture::graph_handle gr = fixture::make_graph(3, 2, {{0, 1, 2}, {1, 2, 3}, {0, 2, 9}});
        program_random().seed(2);
        EXPECT_LT(launch_colonization(gr, 100000, rho), 100000);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                EXPECT_TRUE(std::isfinite(gr->pheromone->data[r][c]));
                EXPECT_GT(gr->pheromone->data[r][c], 0.0);
            }
        }
    }
}

TEST(Extreme, ThreeThousandNodes) {
    std::mt19937 rng(3000);
    std::string text = "3000 0 2999\n";
    for (int v = 0; v < 3000; ++v) {
        text += std::to_string(v) + " " + std::to_string((v + 1) % 3000) + " " +
                std::to_string(1 + rng() % 9) + "\n";
        for (int k = 0; k < 3; ++k) {
            // No self-loops: drawing one loses the ant, and walks here are long.
            const unsigned to = (v + 1 + rng() % 2999) % 3000;
            text += std::to_string(v) + " " + std::to_string(to) + " " +
                    std::to_string(1 + rng() % 9) + "\n";
        }
    }
    std::string diag;
    fixture::graph_handle gr = fixture::graph_from_text(text, &diag);
    ASSERT_NE(gr, nullptr) << diag;
    program_random().seed(4);
    EXPECT_EQ(launch_colonization(gr, 500, 0.1), 0);  // every node reaches the food
    fixture::ant_handle scout{create_fourmi(gr->num)};
    shortest_path(gr, scout, 0);
    EXPECT_EQ(scout->path->data[0], 0);
    EXPECT_EQ(scout->path->data[scout->path->top], 2999);  // the reinforced trail leads there
}

}  // namespace
}  // namespace colony
