// The next-node choice on the record: worked examples, and the draw at the
// edges of the wheel (0, 1, no usable edge, NaN and infinite pheromone).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "colony/choice.h"
#include "graphe/graphe.h"
#include "support.h"

namespace colony {
namespace {

using fixture::make_graph;

const double kInf = std::numeric_limits<double>::infinity();

// The next value the generator gives after `calls` calls from `seed`.
int rand_after(unsigned seed, int calls) {
    program_random().seed(seed);
    for (int i = 0; i < calls; ++i) {
        program_random()();
    }
    return program_random()();
}

// How many values path_probability_taken drew: compares the generator's
// next value with the sequence from the same seed.
int rand_calls_of_choice(graph gr, int noeud) {
    program_random().seed(1234);
    path_probability_taken(gr, noeud);
    const int next = program_random()();
    for (int calls = 0; calls < 3; ++calls) {
        if (rand_after(1234, calls) == next) {
            return calls;
        }
    }
    return -1;
}

TEST(Choice, ThreeNodeWorkedExample) {
    fixture::graph_handle gr = make_graph(3, 2, {{0, 1, 2}, {0, 2, 4}});
    EXPECT_EQ(ph_x_dist(gr, 0, 1), 0.5);
    EXPECT_EQ(ph_x_dist(gr, 0, 2), 0.25);
    EXPECT_EQ(path_choice_for_draw(gr, 0, 0.5), 1);
    EXPECT_EQ(path_choice_for_draw(gr, 0, 0.7), 2);
    EXPECT_EQ(path_choice_for_draw(gr, 0, 0.0), 0);  // the ant's own node
    EXPECT_EQ(path_choice_for_draw(gr, 0, 1.0), 2);
    // A draw equal to a cumulative value selects the node that owns it.
    EXPECT_EQ(path_choice_for_draw(gr, 0, 0.5 / 0.75), 1);
    EXPECT_EQ(path_choice_for_draw(gr, 0, std::nextafter(0.5 / 0.75, 1.0)), 2);
}

TEST(Choice, DrawOfOneWithACumulativeShortfallGivesNodeZero) {
    fixture::graph_handle gr = make_graph(4, 3, {{0, 1, 3}, {0, 2, 5}, {0, 3, 7}});
    EXPECT_EQ(path_choice_for_draw(gr, 0, 1.0), 0);
    EXPECT_EQ(path_choice_for_draw(gr, 0, 0.9999999995343387), 3);
}

TEST(Choice, SingleEdgeAndDrawOfZeroFromAnotherNode) {
    fixture::graph_handle gr = make_graph(4, 3, {{2, 3, 9}});
    for (double draw : {1e-9, 0.5, 1.0}) {
        EXPECT_EQ(path_choice_for_draw(gr, 2, draw), 3);
    }
    // Node 0 holds the cumulative value 0.0 although no edge leads there.
    EXPECT_EQ(path_choice_for_draw(gr, 2, 0.0), 0);
}

TEST(Choice, SelfLoopCanBeDrawn) {
    fixture::graph_handle gr = make_graph(3, 2, {{1, 1, 1}, {1, 2, 1}});
    EXPECT_EQ(path_choice_for_draw(gr, 1, 0.25), 1);
    EXPECT_EQ(path_choice_for_draw(gr, 1, 0.75), 2);
}

TEST(Choice, NoUsableEdgeReturnsTheNodeWithoutADraw) {
    fixture::graph_handle gr =
        make_graph(3, 2, {{0, 1, 0.5}, {0, 2, -0.9}, {1, 0, kInf}, {1, 2, -kInf}});
    EXPECT_EQ(rand_calls_of_choice(gr, 0), 0);
    EXPECT_EQ(path_probability_taken(gr, 0), 0);
    EXPECT_EQ(rand_calls_of_choice(gr, 1), 0);  // infinite lengths: a sum of 0.0
    EXPECT_EQ(path_probability_taken(gr, 1), 1);
    EXPECT_EQ(rand_calls_of_choice(gr, 2), 0);
    EXPECT_EQ(path_probability_taken(gr, 2), 2);
}

TEST(Choice, DrawsExactlyOnceAndFollowsTheDraw) {
    fixture::graph_handle gr = make_graph(3, 2, {{0, 1, 2}, {0, 2, 4}});
    EXPECT_EQ(rand_calls_of_choice(gr, 0), 1);
    for (unsigned seed = 1; seed < 50; ++seed) {
        const double draw = draw_value(rand_after(seed, 0));
        program_random().seed(seed);
        EXPECT_EQ(path_probability_taken(gr, 0), path_choice_for_draw(gr, 0, draw));
    }
}

TEST(Choice, NanOrInfinitePheromoneGivesNodeZero) {
    for (double ph : {std::nan(""), kInf}) {
        fixture::graph_handle gr = make_graph(4, 3, {{2, 1, 2}, {2, 3, 4}});
        gr->pheromone->data[2][3] = ph;
        for (double draw : {0.0, 0.3, 0.9, 1.0}) {
            EXPECT_EQ(path_choice_for_draw(gr, 2, draw), 0) << ph << " " << draw;
        }
    }
}

TEST(Choice, NodeOutsideTheGraphStaysPut) {
    fixture::graph_handle gr = make_graph(2, 1, {{0, 1, 1}});
    EXPECT_EQ(path_probability_taken(gr, 5), 5);
    EXPECT_EQ(path_probability_taken(gr, -1), -1);
}

}  // namespace
}  // namespace colony
