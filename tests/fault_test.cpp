// End-to-end checks of arithmetic and details that a single wrong sign or
// index would break unnoticed: the trials summary, the JSON edge count, the
// exact path without a food node, the pheromone picture's pens and shapes,
// and the progress line off a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace colony {
namespace {

// Two routes to the food: 0 1 3 of length 9 and 0 2 3 of length 6. One ant a
// trial takes either, by its seed: seeds 1 to 4 give 6, 9, 9, 6.
const char two_routes[] = "4 0 3\n0 1 1\n1 3 8\n0 2 5\n2 3 1\n";
// The food is reached from node 0 only through 1; 2 is a self-loop trap.
// Seeds 1 to 4 lose their ant, 5 to 8 find 0 1 3.
const char sometimes[] = "4 0 3\n0 1 1\n1 3 1\n0 2 1\n2 2 1\n";

TEST_F(Program, TheTrialsSummaryCountsRight) {
    const struct {
        const char* what;
        const char* graph;
        const char* args;
        const char* summary;
    } cases[] = {
        {"an even count: the median is the mean of the middle two", two_routes, "--trials 4 -s 1",
         "found in 4 of 4 trials; length best 6, median 7.5, worst 9\n"
         "the optimum, 6, found by 2 of 4 trials; mean gap 25.0%\n"
         "an ant walked a path in 4 of 4 trials, the optimum in 2, after a median of 1 walks\n"},
        {"an odd count", two_routes, "--trials 3 -s 2",
         "found in 3 of 3 trials; length best 6, median 9, worst 9\n"
         "the optimum, 6, found by 1 of 3 trials; mean gap 33.3%\n"
         "an ant walked a path in 3 of 3 trials, the optimum in 1, after a median of 1 walks\n"},
        {"found once", sometimes, "--trials 2 -s 4",
         "found in 1 of 2 trials; length best 2, median 2, worst 2\n"
         "the optimum, 2, found by 1 of 2 trials; mean gap 0.0%\n"
         "an ant walked a path in 1 of 2 trials, the optimum in 1, after a median of 1 walks\n"},
        {"never found", sometimes, "--trials 4 -s 1",
         "found in 0 of 4 trials\nthe optimum, 2, found by 0 of 4 trials\n"
         "an ant walked a path in 0 of 4 trials, the optimum in 0\n"},
        {"an optimum of 0: no gap in percent", "3 0 2\n0 1 2\n1 2 -2\n", "--trials 3 -s 1",
         "found in 3 of 3 trials; length best 0, median 0, worst 0\n"
         "the optimum, 0, found by 3 of 3 trials\n"
         "an ant walked a path in 3 of 3 trials, the optimum in 3, after a median of 1 walks\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        graph_file(c.graph);
        const run_result r = with(std::string(c.args) + " -n 1 -r 0.5 --exact");
        EXPECT_EQ(r.status, 0) << r.err;
        const std::size_t at = r.out.find("found in ");
        ASSERT_NE(at, std::string::npos) << r.out;
        EXPECT_EQ(r.out.substr(at), c.summary);
    }
    graph_file(two_routes);
    const nlohmann::json doc =
        nlohmann::json::parse(with("--trials 4 -s 1 -n 1 -r 0.5 --exact --json").out);
    EXPECT_EQ(doc["summary"]["median"], 7.5);
    EXPECT_EQ(doc["summary"]["mean_gap_percent"], 25.0);
    EXPECT_EQ(doc["summary"]["optimal"], 2);
}

TEST_F(Program, TheExactLineGivesTheGapAbove) {
    graph_file(two_routes);
    const run_result r = with("-s 2 -n 1 -r 0.5 --no-draw --no-matrices --exact");
    EXPECT_NE(r.out.find("the colony's path costs 9, 50% more than the shortest\n"),
              std::string::npos)
        << r.out;
    // Without a food node in the graph there is no exact path, and it says why.
    graph_file("3 0 5\n0 1 1\n1 2 1\n");
    const run_result outside = with("-s 1 -n 5 -r 0.5 --no-draw --no-matrices --exact");
    EXPECT_EQ(outside.status, 0);
    EXPECT_NE(outside.out.find("exact shortest path: none, the food cannot be reached\n"),
              std::string::npos)
        << outside.out;
    const nlohmann::json doc =
        nlohmann::json::parse(with("-s 1 -n 5 -r 0.5 --no-draw --exact --json").out);
    EXPECT_EQ(doc["exact"]["found"], false);
    EXPECT_EQ(doc["exact"]["reason"], "the food cannot be reached");
}

TEST_F(Program, TheJsonEdgeCountHasEveryAntEdge) {
    // Two of the four edges lead into node 0; 0.5 is no ant edge.
    graph_file("3 0 2\n0 1 1\n1 0 1\n1 2 1\n2 0 1\n2 1 0.5\n");
    const nlohmann::json doc = nlohmann::json::parse(with("-s 1 -n 5 -r 0.5 --no-draw --json").out);
    EXPECT_EQ(doc["edges"], 4);
}

// The pheromone picture's pens: untouched edges thin and grey, the updated
// ones from 1.5 (the weakest) to 8 (the strongest) in forest green; the food
// is the double circle.
TEST_F(Program, ThePheromonePicturesPens) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    const run_result r = with("-s 3 -n 3 -r 0.3 --pheromone-picture --no-draw --no-view");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string dot = read_file(work("pheromone.dot"));
    EXPECT_NE(dot.find("  7 [shape=doublecircle, label=\"7\\nfood\"];\n"), std::string::npos);
    std::vector<double> green;
    int grey = 0;
    for (std::size_t at = 0; (at = dot.find(" -> ", at)) != std::string::npos; ++at) {
        const std::string line = dot.substr(at, dot.find('\n', at) - at);
        const double width = std::stod(line.substr(line.find("penwidth=") + 9));
        if (line.find("color=\"grey70\"") != std::string::npos) {
            ++grey;
            EXPECT_EQ(width, 1.0) << line;
        } else if (line.find("color=\"forestgreen\"") != std::string::npos) {
            green.push_back(width);
        }
    }
    ASSERT_GE(green.size(), 2u) << dot;
    EXPECT_EQ(*std::min_element(green.begin(), green.end()), 1.5);
    EXPECT_EQ(*std::max_element(green.begin(), green.end()), 8.0);
    EXPECT_GT(grey, 0) << dot;
}

// A run of more than a second shows no progress line when standard error is
// not a terminal (here a file).
TEST_F(Program, NoProgressLineOffATerminal) {
#ifdef COLONY_SANITIZE
    GTEST_SKIP() << "too slow under the sanitizers to last the second the line waits for";
#endif
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    const run_result r = with("-s 1 -n 8000000 -r 0.5 --no-draw --no-matrices");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace colony
