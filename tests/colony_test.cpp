/*
 * Checks the classic colony walk and its pheromone update on tiny graphs whose results can be
 * worked out by hand. Most tests search for a seed whose draws force a known route, reseed the C
 * generator with it, run one ant or a whole colony, and compare total, lost count and trail levels
 * exactly. That generator is global state, so the srand call has to come directly before the walk
 * it steers. Trails start at 1.0, which is why an unchanged matrix shows that lost ants deposited
 * nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "graphe/graphe.h"
#include "support.h"

namespace colony {
namespace {

using testing::make_graph;

// The first n draws the generator gives after srand(seed), as the choice sees them.
std::vector<double> draws_after(unsigned seed, int n) {
    // Reseeding here discards the generator's current state and leaves it n draws on, so a caller
    // must call srand again before walking.
    std::srand(seed);
    std::vector<double> d;
    for (int i = 0; i < n; ++i) {
        d.push_back(std::rand() / 2147483647.0);
    }
    return d;
}

// A seed whose first n draws satisfy `wanted`, so that a walk takes a known route.
unsigned seed_for(int n, const std::function<bool(const std::vector<double>&)>& wanted) {
    // There is no upper bound: a condition that no seed can meet keeps this loop running forever.
    for (unsigned seed = 1;; ++seed) {
        const std::vector<double> d = draws_after(seed, n);
        // Seeds that give a draw of exactly 0 are skipped, so no forced route depends on how that
        // edge value is treated.
        bool nonzero = true;
        for (double x : d) {
            nonzero = nonzero && x > 0.0;
        }
        if (nonzero && wanted(d)) {
            return seed;
        }
    }
}

// True when nothing was drawn since srand(seed).
bool nothing_drawn_since(unsigned seed) {
    // The next value must be taken before reseeding, which would wipe out the state being
    // examined. It equals the first value after srand(seed) if the generator has not moved.
    const int next = std::rand();
    std::srand(seed);
    return std::rand() == next;
}

// Covers cells without an edge too, and compares exactly, so even a rounding-sized change fails.
void expect_all_pheromone(graph gr, double level) {
    for (int r = 0; r < gr->num; ++r) {
        for (int c = 0; c < gr->num; ++c) {
            EXPECT_EQ(gr->pheromone->data[r][c], level) << r << "," << c;
        }
    }
}

TEST(Colony, ChainExampleReinforcesBothEdges) {
    testing::graph_handle gr = make_graph(3, 2, {{0, 1, 2}, {1, 2, 3}});
    std::srand(seed_for(2, [](auto&) { return true; }));
    EXPECT_EQ(launch_colonization(gr, 1, 0.5), 0);
    // The total is 2 + 3 = 5, so the deposit is 1/5: 1.0 * 0.5 + 0.2 = 0.7. The second ant starts
    // from there: 0.7 * 0.5 + 0.2 = 0.55.
    EXPECT_EQ(gr->pheromone->data[0][1], 0.7);
    EXPECT_EQ(gr->pheromone->data[1][2], 0.7);
    std::srand(seed_for(2, [](auto&) { return true; }));
    EXPECT_EQ(launch_colonization(gr, 1, 0.5), 0);
    EXPECT_EQ(gr->pheromone->data[0][1], 0.55);
    EXPECT_EQ(gr->pheromone->data[1][2], 0.55);
    // With the two used edges put back to 1.0, the check shows that no other cell was touched.
    gr->pheromone->data[0][1] = gr->pheromone->data[1][2] = 1.0;
    expect_all_pheromone(gr, 1.0);
}

TEST(Colony, TotalIsTruncatedAfterEveryStep) {
    testing::graph_handle gr = make_graph(3, 2, {{0, 1, 1.5}, {1, 2, 2.7}});
    testing::ant_handle ant{create_fourmi(3)};
    std::srand(seed_for(2, [](auto&) { return true; }));
    EXPECT_EQ(random_path(gr, 0, 0.5, ant), 0);
    // 0 + 1.5 is cut to 1, then 1 + 2.7 = 3.7 to 3; truncating only the final 4.2 would give 4.
    EXPECT_EQ(ant->distance, 3);
    EXPECT_EQ(ant->depose_pheromone, 1);
    EXPECT_EQ(pheromone_depose(3.0), 0.3333333333333333);
    EXPECT_EQ(gr->pheromone->data[0][1], 0.5 + 0.3333333333333333);
    EXPECT_EQ(gr->pheromone->data[1][2], 0.5 + 0.3333333333333333);
    EXPECT_TRUE(stack_is_empty(*ant->path));  // the colony walk never records its path
}

TEST(Colony, EdgeUsedTwiceIsUpdatedTwice) {
    // From node 1 the edges to 0 and 2 split the wheel in halves: the walk
    // 0 1 0 1 2 needs a second draw of at most 0.5 and a fourth above it.
    testing::graph_handle gr = make_graph(3, 2, {{0, 1, 1}, {1, 0, 1}, {1, 2, 1}});
    testing::ant_handle ant{create_fourmi(3)};
    // Node 0 has a single way out but still uses up a draw, so the choices made at node 1 are d[1]
    // and d[3].
    std::srand(seed_for(4, [](auto& d) { return d[1] <= 0.5 && d[3] > 0.5; }));
    EXPECT_EQ(random_path(gr, 0, 0.5, ant), 0);
    EXPECT_EQ(ant->distance, 4);
    // Last step first: 1->2, 0->1, 1->0, then 0->1 again from 0.75.
    EXPECT_EQ(gr->pheromone->data[1][2], 0.75);
    EXPECT_EQ(gr->pheromone->data[1][0], 0.75);
    EXPECT_EQ(gr->pheromone->data[0][1], 0.625);
}

TEST(Colony, LostAntLeavesThePheromoneUntouched) {
    // 0 -> 1 -> 3, then the self-loop on 3 is drawn: lost after two steps.
    testing::graph_handle gr =
        make_graph(4, 2, {{0, 1, 1}, {1, 2, 1}, {1, 3, 1}, {3, 3, 1}, {3, 2, 1}});
    testing::ant_handle ant{create_fourmi(4)};
    // The wheel follows node numbers, not the order edges were added: above 0.5 at node 3 means 3
    // -> 3, although 3 -> 2 was added last.
    std::srand(seed_for(3, [](auto& d) { return d[1] > 0.5 && d[2] > 0.5; }));
    EXPECT_EQ(random_path(gr, 0, 0.5, ant), 1);
    EXPECT_EQ(ant->depose_pheromone, 0);
    // The self-loop that loses the ant is not added to the total.
    EXPECT_EQ(ant->distance, 2);
    expect_all_pheromone(gr, 1.0);
}

TEST(Colony, RunsThatDrawNothing) {
    const struct {
        const char* what;
        int num;
        int food;
        std::vector<testing::edge_spec> edges;
        int ants;
        int lost;
    } cases[] = {
        {"no ants", 3, 2, {{0, 1, 1}, {1, 2, 1}}, 0, 0},
        {"negative ants", 3, 2, {{0, 1, 1}, {1, 2, 1}}, -5, 0},
        {"food at node 0", 3, 0, {{0, 1, 1}, {1, 0, 1}}, 100, 0},
        {"no edge leaves node 0", 3, 2, {{1, 2, 1}}, 100, 100},
        {"only lengths below 1 leave node 0", 3, 2, {{0, 1, 0.5}, {1, 2, 1}}, 100, 100},
        {"node 0 leads into a cycle without the food",
         4,
         3,
         {{0, 1, 1}, {1, 2, 1}, {2, 1, 1}},
         100000,
         100000},
        {"food outside the graph", 3, 7, {{0, 1, 1}, {1, 2, 1}}, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::graph_handle gr{create_graph(c.num, 0, c.food)};
        for (const auto& e : c.edges) {
            add_edge(gr, e.from, e.to, e.length);
        }
        std::srand(77);
        // A negative ant count behaves like zero, and ants that cannot reach the food are counted
        // as lost without walking.
        EXPECT_EQ(launch_colonization(gr, c.ants, 0.5), c.lost);
        EXPECT_TRUE(nothing_drawn_since(77));
        expect_all_pheromone(gr, 1.0);
    }
}

TEST(Colony, AntsEnteringADeadEndAreLostAtOnce) {
    // From 0 half the ants go to the food, half into the cycle 1 <-> 2.
    testing::graph_handle gr = make_graph(4, 3, {{0, 3, 1}, {0, 1, 1}, {1, 2, 1}, {2, 1, 1}});
    std::srand(5);
    const int lost = launch_colonization(gr, 10000, 0.1);
    EXPECT_GT(lost, 0);
    EXPECT_LT(lost, 10000);
    // Ants that turn towards node 1 deposit nothing, so this edge keeps its initial level however
    // many take it.
    EXPECT_EQ(gr->pheromone->data[0][1], 1.0);
    EXPECT_EQ(gr->pheromone->data[1][2], 1.0);
    EXPECT_NE(gr->pheromone->data[0][3], 1.0);
}

TEST(Colony, TotalLeavingTheIntRangeLosesTheAnt) {
    testing::graph_handle gr = make_graph(3, 2, {{0, 1, 2e9}, {1, 2, 2e9}});
    testing::ant_handle ant{create_fourmi(3)};
    std::srand(seed_for(2, [](auto&) { return true; }));
    EXPECT_EQ(random_path(gr, 0, 0.5, ant), 1);
    // The first 2e9 fits in an int, but 4e9 exceeds 2147483647; the total stays at the last value
    // that fitted.
    EXPECT_EQ(ant->distance, 2000000000);
    expect_all_pheromone(gr, 1.0);
}

TEST(Colony, WalkStopsAfterTheStepCap) {
    // Between 0 and 1 the ant almost never takes the long edge to the food.
    testing::graph_handle gr = make_graph(3, 2, {{0, 1, 1}, {1, 0, 1}, {1, 2, 1e300}});
    testing::ant_handle ant{create_fourmi(3)};
    std::srand(3);
    EXPECT_EQ(random_path(gr, 0, 0.5, ant), 1);
    // Each step between 0 and 1 adds 1, so the total equals the number of steps taken.
    EXPECT_EQ(ant->distance, max_walk_steps);
    expect_all_pheromone(gr, 1.0);
}

TEST(Colony, ZeroTotalGivesAnInfiniteDeposit) {
    testing::graph_handle gr = make_graph(3, 2, {{0, 1, 2}, {1, 2, -2}});
    std::srand(seed_for(2, [](auto&) { return true; }));
    EXPECT_EQ(launch_colonization(gr, 1, 0.5), 0);
    // The total is 2 - 2 = 0, and the deposit 1/0 is infinite; the ant still counts as arrived.
    EXPECT_EQ(gr->pheromone->data[0][1], HUGE_VAL);
    EXPECT_EQ(gr->pheromone->data[1][2], HUGE_VAL);
}

}  // namespace
}  // namespace colony
