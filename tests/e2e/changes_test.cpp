// --changes through the real executable: the file refused line by line, the
// epochs as the console and JSON report them, a closure that loses the
// classic ants, the trails kept or started again, and the trials' summary.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "program_fixture.h"

namespace colony {
namespace {

using Changes = Program;

// Two ways from 0 to 3: the short one through 1 (2 in all), the long one
// through 2 (10).
const std::string two_ways = "4 0 3\n0 1 1\n1 3 1\n0 2 5\n2 3 5\n";

TEST_F(Changes, AFileIsRefusedWithEveryBadLine) {
    graph_file(two_ways);
    write_file(work("c.txt"),
               "# a comment, then a good line\n"
               "10 0 1 closed  # closes the first edge\n"
               "5 1 3 2\n"
               "20 0 3 closed\n"
               "20 0 7 closed\n"
               "20 1 3 0.5\n"
               "20 1 3 nan\n"
               "20 1 3 1e400\n"
               "500 1 3 2\n"
               "-1 1 3 2\n"
               "20 1 3\n"
               "20 1 3 0x10\n"
               "20 \x01\xff 3 closed\n"
               "30 0 1 4\n"
               "30 0 1 closed\n");
    const program_run r = with("-n 100 -r 0.5 -s 1 --no-draw --changes c.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");  // refused before the ants set out
    EXPECT_EQ(r.err,
              "c.txt:3: the change at 5 walks comes after one at 10: the changes go in increasing "
              "order of walks\n"
              "c.txt:4: no edge from 0 to 3 that ants take\n"
              "c.txt:5: no node '7'\n"
              "c.txt:6: the length '0.5' is not one of an edge ants take: its truncation toward "
              "zero is 0\n"
              "c.txt:7: the length 'nan' is neither a finite decimal number nor closed\n"
              "c.txt:8: the length '1e400' is neither a finite decimal number nor closed\n"
              "c.txt:9: the change at 500 walks lies beyond the run's 100 walks\n"
              "c.txt:10: the walks '-1' are not a count 0 .. 2147483647\n"
              "c.txt:11: expected WALKS FROM TO LENGTH (LENGTH a number or closed)\n"
              "c.txt:12: the length '0x10' is neither a finite decimal number nor closed\n"
              "c.txt:13: no node '\\x01\\xff'\n"
              "c.txt:15: the edge from 0 to 1 was changed otherwise at the same walks, on line "
              "14\n");
    const program_run missing = with("-n 100 -r 0.5 -s 1 --no-draw --changes none.txt");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "colony: --changes: cannot open 'none.txt': No such file or directory\n");
    std::system(("mkdir -p '" + work("dir") + "'").c_str());
    const program_run directory = with("-n 100 -r 0.5 -s 1 --no-draw --changes dir");
    EXPECT_EQ(directory.status, 1);
    EXPECT_EQ(directory.err, "colony: --changes: cannot open 'dir': Is a directory\n");
}

// What a file may hold beyond the plain lines: a byte-order mark, the same
// change twice (an undirected street both ways), a negative length, which
// the graph file's reader warns of too, and a change that never takes effect.
TEST_F(Changes, WhatIsAcceptedIsSaidOnce) {
    graph_file(two_ways);
    write_file(work("c.txt"),
               "\xef\xbb\xbf"
               "10 1 3 -1\n10 1 3 -1\n95 0 1 2\n");
    const program_run r =
        with("--method mmas -n 100 -s 1 --no-draw --no-matrices --exact --changes c.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "c.txt:1: warning: the length -1 of 1 -> 3 is negative: a walk through it can total "
              "0 or less, and lose its ants\n"
              "c.txt:2: warning: the length -1 of 1 -> 3 is negative: a walk through it can total "
              "0 or less, and lose its ants\n"
              "c.txt:3: warning: the change at 95 walks never takes effect: it falls in the run's "
              "last iteration, walks 90 to 100\n");
    EXPECT_NE(r.out.find("epoch 1 at 10 walks: 0 edges closed, 1 given a new length; optimum 0, "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("epoch 2 at 95 walks: 0 edges closed, 1 given a new length; the run "
                         "ended before it\n"),
              std::string::npos)
        << r.out;

    write_file(work("g.txt"), "a b 1\nb d 1\na c 5\nc d 5\n");
    write_file(work("u.txt"), "0 d b closed\n0 b d closed\n");
    const program_run both =
        with("--undirected --from a --to d --method as -n 20 -s 1 --no-draw --changes u.txt g.txt");
    ASSERT_EQ(both.status, 0) << both.err;
    EXPECT_NE(both.out.find("epoch 1 at 0 walks: 1 edge closed, 0 given a new length\n"),
              std::string::npos)
        << both.out;
}

// A change that makes a negative cycle: the epoch has no optimum, and says why.
TEST_F(Changes, ANegativeCycleIsSaidAsSuch) {
    graph_file("4 0 3\n0 1 1\n1 3 1\n3 1 1\n0 2 5\n2 3 5\n");
    write_file(work("c.txt"), "10 1 3 -5\n");
    const std::string args = "-n 50 -r 0.5 -s 1 --no-draw --no-matrices --exact --changes c.txt";
    const program_run once = with(args);
    ASSERT_EQ(once.status, 0) << once.err;
    EXPECT_NE(once.out.find("epoch 1 at 10 walks: 0 edges closed, 1 given a new length; no "
                            "optimum: a negative cycle can be reached\n"),
              std::string::npos)
        << once.out;
    const program_run trials = with(args + " --trials 2");
    ASSERT_EQ(trials.status, 0) << trials.err;
    EXPECT_NE(trials.out.find("epoch 1 at 10 walks: no optimum: a negative cycle can be reached\n"),
              std::string::npos)
        << trials.out;
}

// Each trial is measured against the epochs it met: a change at the run's
// last walk never takes effect, and every trial that found the short way is optimal.
TEST_F(Changes, TrialsAreMeasuredAgainstTheEpochsTheyMet) {
    graph_file(two_ways);
    write_file(work("c.txt"), "100 1 3 closed\n");
    const std::string args = "--method mmas -n 100 -s 1 --trials 2 --exact --changes c.txt";
    const program_run r = with(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "c.txt:1: warning: the change at 100 walks never takes effect: the run ends at 100 "
              "walks\n");
    EXPECT_NE(r.out.find("found in 2 of 2 trials; length best 2, median 2, worst 2\n"
                         "the optimum, 2, found by 2 of 2 trials; mean gap 0.0%\n"),
              std::string::npos)
        << r.out;
    const nlohmann::json doc = nlohmann::json::parse(with(args + " --json").out);
    EXPECT_EQ(doc["trials"][0]["best_path"]["length"], 2.0);
    EXPECT_EQ(doc["trials"][0]["exact"]["cost"], 2.0);
    EXPECT_EQ(doc["summary"]["optimal"], 2);
    // A time limit that ends a run before its epoch: measured against the first network.
    write_file(work("early.txt"), "90 1 3 closed\n");
    const program_run early =
        with("--method mmas -n 100 -s 1 --trials 2 --exact --time-limit 1e-9 --changes early.txt");
    ASSERT_EQ(early.status, 0) << early.err;
    EXPECT_NE(early.out.find("the optimum, 2, found by "), std::string::npos) << early.out;
    EXPECT_EQ(early.out.find("inf"), std::string::npos) << early.out;
}

TEST_F(Changes, EachEpochIsMeasuredAgainstItsOwnOptimum) {
    graph_file(two_ways);
    write_file(work("c.txt"), "200 1 3 closed\n600 1 3 1\n");
    const std::string args = "--method mmas -n 1000 -s 1 --no-draw --exact --changes c.txt";
    const program_run json = with(args + " --json");
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    const nlohmann::json& epochs = doc["changes"];
    ASSERT_EQ(epochs.size(), 2u);
    EXPECT_EQ(epochs[0]["walks"], 200);
    EXPECT_EQ(epochs[0]["changes"],
              nlohmann::json::parse(R"([{"from":1,"to":3,"length":"closed"}])"));
    EXPECT_EQ(epochs[0]["optimum"], 10.0);
    EXPECT_EQ(epochs[1]["changes"], nlohmann::json::parse(R"([{"from":1,"to":3,"length":1.0}])"));
    EXPECT_EQ(epochs[1]["optimum"], 2.0);
    ASSERT_TRUE(epochs[0]["recovered_after"].is_number()) << epochs;
    ASSERT_TRUE(epochs[1]["recovered_after"].is_number()) << epochs;
    // The short way came back: the best walk is the one made after it did.
    EXPECT_EQ(doc["best_walk"]["length"], 2.0);
    EXPECT_GE(doc["best_walk"]["after"].get<long long>(), 600);
    EXPECT_EQ(doc["exact"]["cost"], 2.0);
    EXPECT_EQ(doc["restart_on_change"], false);

    const program_run console = with(args + " --no-matrices");
    ASSERT_EQ(console.status, 0) << console.err;
    const auto walks = [&](int k) {
        const long long n = epochs[k]["recovered_after"].get<long long>();
        return std::to_string(n) + (n == 1 ? " walk" : " walks");
    };
    const std::string tail =
        "epoch 1 at 200 walks: 1 edge closed, 0 given a new length; optimum 10, recovered after " +
        walks(0) +
        "\nepoch 2 at 600 walks: 0 edges closed, 1 given a new length; optimum 2, recovered "
        "after " +
        walks(1) + "\n";
    ASSERT_GE(console.out.size(), tail.size());
    EXPECT_EQ(console.out.substr(console.out.size() - tail.size()), tail) << console.out;
}

TEST_F(Changes, ClassicAntsAreLostWhileTheirOnlyWayIsClosed) {
    graph_file(chain_graph);  // 0 -> 1 -> 2: every ant takes it
    write_file(work("c.txt"), "10 1 2 closed\n20 1 2 3\n");
    const program_run r = with("-n 30 -r 0.5 -s 1 --no-draw --no-matrices --changes c.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("number of ants lost : 10\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("epoch 1 at 10 walks: 1 edge closed, 0 given a new length\n"
                         "epoch 2 at 20 walks: 0 edges closed, 1 given a new length\n"),
              std::string::npos)
        << r.out;
    // A change at the last walk never takes effect.
    write_file(work("late.txt"), "30 1 2 closed\n");
    const program_run late =
        with("-n 30 -r 0.5 -s 1 --no-draw --no-matrices --exact --changes late.txt");
    ASSERT_EQ(late.status, 0) << late.err;
    EXPECT_EQ(late.err,
              "late.txt:1: warning: the change at 30 walks never takes effect: the run ends at 30 "
              "walks\n");
    EXPECT_NE(late.out.find("number of ants lost : 0\n"), std::string::npos) << late.out;
    EXPECT_NE(late.out.find("epoch 1 at 30 walks: 1 edge closed, 0 given a new length; the run "
                            "ended before it\n"),
              std::string::npos)
        << late.out;
}

// The pictures show the network as the run left it: a closed edge dashed
// grey, rendered by the real dot.
TEST_F(Changes, AClosedEdgeIsDrawnDashed) {
    graph_file(two_ways);
    write_file(work("c.txt"), "10 1 3 closed\n");
    const program_run r =
        with("-n 20 -r 0.5 -s 1 --no-view --no-matrices --pheromone-picture --changes c.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string pheromone = read_file(work("pheromone.dot"));
    EXPECT_NE(pheromone.find("1 -> 3 [label=\"closed / "), std::string::npos) << pheromone;
    EXPECT_NE(pheromone.find("color=\"grey\", style=dashed];"), std::string::npos) << pheromone;
    EXPECT_EQ(read_file(work("test2.dot")),
              "digraph Test {\n"
              "0->1[penwidth=2, label= 1.000000]\n"
              "0->2[penwidth=2, label= 5.000000]\n"
              "1->3[penwidth=2, label=\"closed\", style=dashed, color=grey]\n"
              "2->3[penwidth=2, label= 5.000000]\n"
              "}");
    EXPECT_TRUE(is_png(work("test2.dot.png")));
}

// The first edge of all (slot 0) is drawn closed too, in the classic
// drawing and in a named graph's.
TEST_F(Changes, TheFirstEdgeIsDrawnClosed) {
    graph_file(two_ways);
    write_file(work("c.txt"), "10 0 1 closed\n");
    ASSERT_EQ(with("-n 20 -r 0.5 -s 1 --no-view --no-matrices --changes c.txt").status, 0);
    EXPECT_NE(read_file(work("test2.dot"))
                  .find("0->1[penwidth=2, label=\"closed\", style=dashed, color=grey]\n"),
              std::string::npos)
        << read_file(work("test2.dot"));
    write_file(work("g.txt"), "a b 1\nb d 1\na c 5\nc d 5\n");
    write_file(work("n.txt"), "10 a b closed\n");
    ASSERT_EQ(with("--from a --to d --method as -n 20 -s 1 --no-view --changes n.txt g.txt").status,
              0);
    EXPECT_NE(read_file(work("test2.dot"))
                  .find("0->1[penwidth=2, label=\"closed\", style=dashed, color=grey]\n"),
              std::string::npos)
        << read_file(work("test2.dot"));
}

TEST_F(Changes, AnUndirectedEdgeChangesBothWaysAndIsNamedOnce) {
    // a - b - d short, a - c - d long; closing b - d closes d - b too.
    write_file(work("g.txt"), "a b 1\nb d 1\na c 5\nc d 5\n");
    write_file(work("c.txt"), "0 d b closed\n");
    const program_run r = with(
        "--undirected --from a --to d --method as -n 200 -s 1 --no-draw --exact --json "
        "--changes c.txt g.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["changes"][0]["changes"],
              nlohmann::json::parse(R"([{"from":"d","to":"b","length":"closed"}])"));
    EXPECT_EQ(doc["exact"]["names"], nlohmann::json::parse(R"(["a","c","d"])"));
    EXPECT_EQ(doc["best_walk"]["names"], nlohmann::json::parse(R"(["a","c","d"])"));
}

TEST_F(Changes, RestartingForgetsWhatKeepingTheTrailsHolds) {
    graph_file(two_ways);
    // A change away from the best walk: kept, it stays the best; restarted, it is forgotten.
    write_file(work("c.txt"), "500 0 2 6\n");
    const std::string args = "--method mmas -n 1000 -s 1 --no-draw --exact --json --changes c.txt";
    const nlohmann::json kept = nlohmann::json::parse(with(args).out);
    const nlohmann::json fresh = nlohmann::json::parse(with(args + " --restart-on-change").out);
    EXPECT_LT(kept["best_walk"]["after"].get<long long>(), 500);
    EXPECT_EQ(kept["changes"][0]["recovered_after"], 0);
    EXPECT_GE(fresh["best_walk"]["after"].get<long long>(), 500);
    EXPECT_EQ(fresh["restart_on_change"], true);
    EXPECT_GT(fresh["changes"][0]["recovered_after"].get<long long>(), 0);
    // Without --changes the option is said to do nothing.
    const program_run alone = with("--method mmas -n 10 -s 1 --no-draw --restart-on-change");
    EXPECT_EQ(alone.err, "colony: warning: --restart-on-change has no effect without --changes\n");
}

TEST_F(Changes, TheTrialsSayWhoRecoveredEachEpoch) {
    graph_file(two_ways);
    write_file(work("c.txt"), "200 1 3 closed\n600 1 3 1\n");
    const std::string args =
        "--method acs -n 1000 -s 1 --trials 4 --jobs 2 --exact --changes c.txt";
    const program_run r = with(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json doc = nlohmann::json::parse(with(args + " --json").out);
    const nlohmann::json& epochs = doc["summary"]["changes"];
    ASSERT_EQ(epochs.size(), 2u);
    EXPECT_EQ(epochs[0]["optimum"], 10.0);
    EXPECT_EQ(epochs[1]["optimum"], 2.0);
    std::string lines;
    for (int k = 0; k < 2; ++k) {
        const long long recovered = epochs[k]["recovered"];
        lines += "epoch " + std::to_string(k + 1) + " at " +
                 std::to_string(epochs[k]["walks"].get<long long>()) + " walks: optimum " +
                 (k == 0 ? "10" : "2") + ", recovered in " + std::to_string(recovered) +
                 " of 4 trials";
        if (recovered > 0) {
            char median[32];
            std::snprintf(median, sizeof median, "%.10g",
                          epochs[k]["median_recovered_after"].get<double>());
            lines += std::string(", after a median of ") + median + " walks";
        }
        lines += "\n";
    }
    ASSERT_GE(r.out.size(), lines.size());
    EXPECT_EQ(r.out.substr(r.out.size() - lines.size()), lines) << r.out;
    // Every trial's best path is measured on the network as the last epoch left it.
    EXPECT_EQ(doc["summary"]["best"], 2.0);
}

}  // namespace
}  // namespace colony
