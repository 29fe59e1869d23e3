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

// The end-to-end fixture under this file's name.
class Fault : public Program {};

TEST_F(Fault, TheTrialsSummaryCountsRight) {
    const struct {
        const char* what;
        const char* graph;
        const char* args;
        const char* summary;
    } cases[] = {
        {"an even count: the median is the mean of the middle two", two_routes, "--trials 4 -s 1",
         "found in 4 of 4 trials; length best 6, median 7.5, worst 9\n"
         "the optimum, 6, found by 2 of 4 trials; mean gap 25.0%\n"
         "an ant walked a path in 4 of 4 trials, the optimum in 2, after a median of 1 walks\n"
         // A walk of 0 1 3 (9) leaves 0 -> 1 at 0.5 + 1/9 below 0 -> 2's 1.0: the
         // trails then hold the optimum whole and that walk by half.
         "the trails at the end hold 50.0% of the best walks and 75.0% of the exact path "
         "(mean agreement)\n"},
        {"an odd count", two_routes, "--trials 3 -s 2",
         "found in 3 of 3 trials; length best 6, median 9, worst 9\n"
         "the optimum, 6, found by 1 of 3 trials; mean gap 33.3%\n"
         "an ant walked a path in 3 of 3 trials, the optimum in 1, after a median of 1 walks\n"
         "the trails at the end hold 50.0% of the best walks and 83.3% of the exact path "
         "(mean agreement)\n"},
        {"found once", sometimes, "--trials 2 -s 4",
         "found in 1 of 2 trials; length best 2, median 2, worst 2\n"
         "the optimum, 2, found by 1 of 2 trials; mean gap 0.0%\n"
         "an ant walked a path in 1 of 2 trials, the optimum in 1, after a median of 1 walks\n"
         // 0 -> 1 back at 1.0 after its deposit, level with 0 -> 2: a tie holds nothing.
         "the trails at the end hold 50.0% of the best walks and 50.0% of the exact path "
         "(mean agreement)\n"},
        {"never found", sometimes, "--trials 4 -s 1",
         "found in 0 of 4 trials\nthe optimum, 2, found by 0 of 4 trials\n"
         "an ant walked a path in 0 of 4 trials, the optimum in 0\n"
         "the trails at the end hold - of the best walks and 50.0% of the exact path (mean "
         "agreement)\n"},
        {"an optimum of 0: no gap in percent", "3 0 2\n0 1 2\n1 2 -2\n", "--trials 3 -s 1",
         "found in 3 of 3 trials; length best 0, median 0, worst 0\n"
         "the optimum, 0, found by 3 of 3 trials\n"
         "an ant walked a path in 3 of 3 trials, the optimum in 3, after a median of 1 walks\n"
         "the trails at the end hold 100.0% of the best walks and 100.0% of the exact path "
         "(mean agreement)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        graph_file(c.graph);
        const program_run r = with(std::string(c.args) + " -n 1 -r 0.5 --exact");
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

// Lengths whose sum overflows: said as such, and nothing measured against an
// optimum of inf (no NaN gap, no "found by" beside "the optimum in 0").
TEST_F(Fault, AnOptimumThatOverflowsIsNoMeasure) {
    write_file(work("huge.txt"), "a b 1e308\nb c 1e308\n");
    const std::string args = "--method as -n 10 -s 1 --exact --from a --to c huge.txt";
    program_run r = with("--trials 2 " + args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(r.out.find("found in ")),
              "found in 2 of 2 trials; length best inf, median inf, worst inf (inf: the sum "
              "leaves the range of a double)\n"
              "the optimum, inf, leaves the range of a double: no trial is measured against it\n"
              "an ant walked a path in 2 of 2 trials\n");
    const nlohmann::json summary =
        nlohmann::json::parse(with("--json --trials 2 " + args).out)["summary"];
    EXPECT_TRUE(summary["optimal"].is_null());
    EXPECT_TRUE(summary["mean_gap_percent"].is_null());
    r = with("--no-draw --no-matrices " + args);
    EXPECT_NE(r.out.find("with a cost of inf\nits length, added in path order, leaves the range "
                         "of a double: no path is measured against it\n"),
              std::string::npos)
        << r.out;
}

// A negative self-loop on a way to the food makes the shortest path
// unbounded, as NetworkX says of it; the ants never take it.
TEST_F(Fault, ANegativeSelfLoopMakesThePathUnbounded) {
    write_file(work("loop.txt"), "a b 1\nb b -1\nb c 1\n");
    const program_run r =
        with("--method mmas -n 50 -s 1 --exact --no-draw --no-matrices --from a --to c loop.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "number of ants lost : 0\nshortest path is [a] [b] [c] \nwith a cost of 2\n\n"
              "exact shortest path: none, a negative cycle can be reached\n");
}

TEST_F(Fault, TheExactLineGivesTheGapAbove) {
    graph_file(two_routes);
    const program_run r = with("-s 2 -n 1 -r 0.5 --no-draw --no-matrices --exact");
    EXPECT_NE(r.out.find("the colony's path costs 9, 50% more than the shortest\n"),
              std::string::npos)
        << r.out;
    // Without a food node in the graph there is no exact path, and it says why.
    graph_file("3 0 5\n0 1 1\n1 2 1\n");
    const program_run outside = with("-s 1 -n 5 -r 0.5 --no-draw --no-matrices --exact");
    EXPECT_EQ(outside.status, 0);
    EXPECT_NE(outside.out.find("exact shortest path: none, the food cannot be reached\n"),
              std::string::npos)
        << outside.out;
    const nlohmann::json doc =
        nlohmann::json::parse(with("-s 1 -n 5 -r 0.5 --no-draw --exact --json").out);
    EXPECT_EQ(doc["exact"]["found"], false);
    EXPECT_EQ(doc["exact"]["reason"], "the food cannot be reached");
}

TEST_F(Fault, TheJsonEdgeCountHasEveryAntEdge) {
    // Two of the four edges lead into node 0; 0.5 is no ant edge.
    graph_file("3 0 2\n0 1 1\n1 0 1\n1 2 1\n2 0 1\n2 1 0.5\n");
    const nlohmann::json doc = nlohmann::json::parse(with("-s 1 -n 5 -r 0.5 --no-draw --json").out);
    EXPECT_EQ(doc["edges"], 4);
}

// The pheromone picture's pens: untouched edges thin and grey, the updated
// ones from 1.5 (the weakest) to 8 (the strongest) in forest green; the food
// is the double circle.
TEST_F(Fault, ThePheromonePicturesPens) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    const program_run r = with("-s 3 -n 3 -r 0.3 --pheromone-picture --no-draw --no-view");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string dot = read_file(work("pheromone.dot"));
    EXPECT_NE(dot.find("  7 [shape=doublecircle, label=\"7\\nfood\"];\n"), std::string::npos);
    std::vector<double> green;
    int grey = 0;
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = dot.find(" -> ", at)) != std::string::npos; ++at, ++lines) {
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
    EXPECT_EQ(lines, 15u);  // the example's edges, once each
}

// A run of more than a second shows no progress line when standard error is
// not a terminal (here a file).
TEST_F(Fault, NoProgressLineOffATerminal) {
#ifdef COLONY_SANITIZE
    GTEST_SKIP() << "too slow under the sanitizers to last the second the line waits for";
#endif
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    const program_run r = with("-s 1 -n 8000000 -r 0.5 --no-draw --no-matrices");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

// The progress line through a real terminal, its clock moving a second at
// every reading: the count it shows is the ants done (a report every 4096
// steps: 1366 ants of 3 units on the chain), and it is erased before the
// report. Off a terminal, neither the single run nor the trials show it.
TEST_F(Fault, TheProgressLineCountsWhatIsDone) {
    graph_file(chain_graph);
    const std::string clock = "LD_PRELOAD='" COLONY_FIXED_CLOCK
                              "' COLONY_TEST_TICK=1000 ASAN_OPTIONS=verify_asan_link_order=0 ";
    const std::string cmd = "cd '" + work_.path() + "' && script -qfec \"" + clock +
                            "'" COLONY_EXE "' -n 10000 -r 0.5 -s 1 --no-draw --no-matrices\" '" +
                            io("typescript") + "' > '" + io("terminal") + "' 2>&1 < /dev/null";
    if (std::system("command -v script > /dev/null") != 0) {
        GTEST_SKIP() << "script (util-linux) is needed for a terminal";
    }
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string shown;
    for (int k = 1; k * 1366 < 10000; ++k) {
        const int done = k * 1366;
        shown += "\rants: " + std::to_string(done) + " of 10000 (" +
                 std::to_string(done * 100 / 10000) + "%)";
    }
    shown += "\r" + std::string(26, ' ') + "\rnumber of ants lost : 0\r\n";
    EXPECT_EQ(read_file(io("terminal")).substr(0, shown.size()), shown);
    for (const std::string args : {"-n 10000 -r 0.5 -s 1 --no-draw", "--trials 3 -n 10 -r 0.5"}) {
        SCOPED_TRACE(args);
        how h;
        h.args = args;
        h.env = clock;
        const program_run r = run_with(h);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
    }
}

}  // namespace
}  // namespace colony
