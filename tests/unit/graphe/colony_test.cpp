// The classic colony: an ant's walk, its update and the run, on small graphs
// worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "colony/choice.h"
#include "graphe/graphe.h"
#include "support.h"

namespace colony {
namespace {

using fixture::make_graph;

// The first n draws the generator gives after srand(seed), as the choice sees them.
std::vector<double> draws_after(unsigned seed, int n) {
    program_random().seed(seed);
    std::vector<double> d;
    for (int i = 0; i < n; ++i) {
        d.push_back(draw_value(program_random()()));
    }
    return d;
}

// `seed`, checked to give first n draws that are all above 0.0 and satisfy
// `wanted`, so that a walk takes a known route.
unsigned checked_seed(unsigned seed, int n,
                      const std::function<bool(const std::vector<double>&)>& wanted) {
    const std::vector<double> d = draws_after(seed, n);
    bool nonzero = true;
    for (double x : d) {
        nonzero = nonzero && x > 0.0;
    }
    EXPECT_TRUE(nonzero && wanted(d)) << "seed " << seed << " does not give the draws wanted";
    return seed;
}

// True when nothing was drawn since srand(seed).
bool nothing_drawn_since(unsigned seed) {
    const int next = program_random()();
    program_random().seed(seed);
    return program_random()() == next;
}

void expect_all_pheromone(graph gr, double level) {
    for (int r = 0; r < gr->num; ++r) {
        for (int c = 0; c < gr->num; ++c) {
            EXPECT_EQ(gr->pheromone->data[r][c], level) << r << "," << c;
        }
    }
}

TEST(Colony, ChainExampleReinforcesBothEdges) {
    fixture::graph_handle gr = make_graph(3, 2, {{0, 1, 2}, {1, 2, 3}});
    program_random().seed(checked_seed(1, 2, [](auto&) { return true; }));
    EXPECT_EQ(launch_colonization(gr, 1, 0.5), 0);
    EXPECT_EQ(gr->pheromone->data[0][1], 0.7);
    EXPECT_EQ(gr->pheromone->data[1][2], 0.7);
    program_random().seed(checked_seed(1, 2, [](auto&) { return true; }));
    EXPECT_EQ(launch_colonization(gr, 1, 0.5), 0);
    EXPECT_EQ(gr->pheromone->data[0][1], 0.55);
    EXPECT_EQ(gr->pheromone->data[1][2], 0.55);
    gr->pheromone->data[0][1] = gr->pheromone->data[1][2] = 1.0;
    expect_all_pheromone(gr, 1.0);
}

// One walk from node 0 on draws chosen for its route: its result, its total
// and the pheromone it leaves (every entry not listed stays 1.0).
TEST(Colony, RandomPathWalks) {
    using draws = std::vector<double>;
    const auto any = [](const draws&) { return true; };
    const struct {
        const char* what;
        int num;
        int food;
        std::vector<fixture::edge_spec> edges;
        int draws_needed;
        std::function<bool(const draws&)> wanted;
        int result;
        int distance;
        std::vector<std::pair<std::pair<int, int>, double>> pheromone;
        unsigned seed = 1;  // gives the draws wanted
    } cases[] = {
        {"the total is truncated after every step",
         3,
         2,
         {{0, 1, 1.5}, {1, 2, 2.7}},
         2,
         any,
         0,
         3,
         {{{0, 1}, 0.5 + 0.3333333333333333}, {{1, 2}, 0.5 + 0.3333333333333333}}},
        // From node 1 the edges to 0 and 2 split the wheel in halves: the walk
        // 0 1 0 1 2 needs a second draw of at most 0.5 and a fourth above it.
        // Last step first: 1->2, 0->1, 1->0, then 0->1 again from 0.75.
        {"an edge used twice is updated twice",
         3,
         2,
         {{0, 1, 1}, {1, 0, 1}, {1, 2, 1}},
         4,
         [](const draws& d) { return d[1] <= 0.5 && d[3] > 0.5; },
         0,
         4,
         {{{1, 2}, 0.75}, {{1, 0}, 0.75}, {{0, 1}, 0.625}}},
        // 0 -> 1 -> 3, then the self-loop on 3 is drawn.
        {"a lost ant leaves the pheromone untouched",
         4,
         2,
         {{0, 1, 1}, {1, 2, 1}, {1, 3, 1}, {3, 3, 1}, {3, 2, 1}},
         3,
         [](const draws& d) { return d[1] > 0.5 && d[2] > 0.5; },
         1,
         2,
         {},
         6},
        {"a total leaving the int range loses the ant",
         3,
         2,
         {{0, 1, 2e9}, {1, 2, 2e9}},
         2,
         any,
         1,
         2000000000,
         {}},
        // Between 0 and 1 the ant almost never takes the long edge to the food.
        {"the walk stops after the step cap",
         3,
         2,
         {{0, 1, 1}, {1, 0, 1}, {1, 2, 1e300}},
         0,
         nullptr,
         1,
         max_walk_steps,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixture::graph_handle gr = make_graph(c.num, c.food, c.edges);
        fixture::ant_handle ant{create_fourmi(c.num)};
        program_random().seed(c.wanted ? checked_seed(c.seed, c.draws_needed, c.wanted) : 3);
        EXPECT_EQ(random_path(gr, 0, 0.5, ant), c.result);
        EXPECT_EQ(ant->distance, c.distance);
        EXPECT_EQ(ant->depose_pheromone, c.result == 0 ? 1 : 0);
        EXPECT_TRUE(stack_is_empty(*ant->path));  // the colony walk never records its path
        for (const auto& [at, level] : c.pheromone) {
            EXPECT_EQ(gr->pheromone->data[at.first][at.second], level);
            gr->pheromone->data[at.first][at.second] = 1.0;
        }
        expect_all_pheromone(gr, 1.0);
    }
    EXPECT_EQ(pheromone_depose(3.0), 0.3333333333333333);
}

TEST(Colony, RunsThatDrawNothing) {
    const struct {
        const char* what;
        int num;
        int food;
        std::vector<fixture::edge_spec> edges;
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
        fixture::graph_handle gr{create_graph(c.num, 0, c.food)};
        for (const auto& e : c.edges) {
            add_edge(gr, e.from, e.to, e.length);
        }
        program_random().seed(77);
        EXPECT_EQ(launch_colonization(gr, c.ants, 0.5), c.lost);
        EXPECT_TRUE(nothing_drawn_since(77));
        expect_all_pheromone(gr, 1.0);
    }
}

TEST(Colony, AntsEnteringADeadEndAreLostAtOnce) {
    // From 0 half the ants go to the food, half into the cycle 1 <-> 2.
    fixture::graph_handle gr = make_graph(4, 3, {{0, 3, 1}, {0, 1, 1}, {1, 2, 1}, {2, 1, 1}});
    program_random().seed(5);
    const int lost = launch_colonization(gr, 10000, 0.1);
    EXPECT_GT(lost, 0);
    EXPECT_LT(lost, 10000);
    EXPECT_EQ(gr->pheromone->data[0][1], 1.0);
    EXPECT_EQ(gr->pheromone->data[1][2], 1.0);
    EXPECT_NE(gr->pheromone->data[0][3], 1.0);
}

TEST(Colony, ZeroTotalGivesAnInfiniteDeposit) {
    fixture::graph_handle gr = make_graph(3, 2, {{0, 1, 2}, {1, 2, -2}});
    program_random().seed(checked_seed(1, 2, [](auto&) { return true; }));
    EXPECT_EQ(launch_colonization(gr, 1, 0.5), 0);
    EXPECT_EQ(gr->pheromone->data[0][1], HUGE_VAL);
    EXPECT_EQ(gr->pheromone->data[1][2], HUGE_VAL);
}

}  // namespace
}  // namespace colony
