// --trials through the real executable: each trial is the single run with
// its seed, and Ctrl-C stops them with a report of those that completed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "program_fixture.h"

namespace colony {
namespace {

using TrialsCommand = Program;

// Trials and single runs are compared by their text: the expected lines are built from the JSON of
// four separate runs, then looked for at the start of the trials' console output. The same runs
// also give the count of trials that found a path, which the console summary and the JSON summary
// must both repeat.
TEST_F(TrialsCommand, TrialsAreTheSingleRunsWithTheirSeeds) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    // Two jobs may finish trials out of order, yet the lines must still come out in trial order
    // with the figures of the single runs.
    const program_run trials = with("--trials 4 --jobs 2 -s 100 -n 300 -r 0.2 --exact");
    ASSERT_EQ(trials.status, 0) << trials.err;
    // Checked before the single runs below, which work in the same directory and could leave files
    // of their own.
    EXPECT_FALSE(file_exists(work("le_plus_court_chemin.txt")));  // the summary is the report
    EXPECT_FALSE(file_exists(work("test2.dot")));
    std::string expected;
    int found = 0;
    for (int i = 0; i < 4; ++i) {
        // Trial numbers start at 1 and seeds at the -s value: i = 2 gives "trial 3: seed 102".
        const std::string seed = std::to_string(100 + i);
        const program_run single = with("--json --no-draw -s " + seed + " -n 300 -r 0.2");
        const nlohmann::json doc = nlohmann::json::parse(single.out);
        expected += "trial " + std::to_string(i + 1) + ": seed " + seed + ", lost " +
                    std::to_string(doc["lost"].get<int>()) + ", ";
        // Cost and node count are read only when a path was found; otherwise the line ends in "no
        // path".
        if (doc["best_path"]["found"]) {
            ++found;
            expected += "found, cost " + std::to_string(doc["best_path"]["cost"].get<int>()) +
                        ", " + std::to_string(doc["best_path"]["nodes"].size()) + " nodes\n";
        } else {
            expected += "no path\n";
        }
    }
    // Only the beginning is compared, because the summary follows the trial lines.
    EXPECT_EQ(trials.out.substr(0, expected.size()), expected);
    EXPECT_NE(trials.out.find("found in " + std::to_string(found) + " of 4 trials"),
              std::string::npos);
    EXPECT_NE(trials.out.find("the optimum, 11, found by "), std::string::npos) << trials.out;

    // The same seeds without --jobs or --exact, so the number found must equal the one counted
    // above.
    const nlohmann::json doc =
        nlohmann::json::parse(with("--trials 4 -s 100 -n 300 -r 0.2 --json").out);
    ASSERT_EQ(doc["trials"].size(), 4u);
    EXPECT_EQ(doc["trials"][2]["seed"], 102);
    EXPECT_FALSE(doc["trials"][0].contains("files"));
    EXPECT_EQ(doc["summary"]["trials"], 4);
    EXPECT_EQ(doc["summary"]["found"], found);

    // The median of two equal lengths near the largest double is that length.
    write_file(work("far.txt"), "a b 1e308\n");
    // The graph has one edge, so both trials have length 1e308. With an even number of trials the
    // median lies between the two middle values, and adding them first would give 2e308, past the
    // largest double (about 1.8e308), and print infinity.
    const program_run far = with("--from a --to b --method as -n 10 -s 1 --trials 2 far.txt");
    ASSERT_EQ(far.status, 0) << far.err;
    EXPECT_NE(far.out.find("length best 1e+308, median 1e+308, worst 1e+308\n"), std::string::npos)
        << far.out;
}

// Ctrl-C stops the trials: the report covers the trials that completed
// (their lines, then the summary of those; with --json a whole document),
// one line on standard error says so, exit status 130.
TEST_F(TrialsCommand, AnInterruptStopsTheTrialsCleanly) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "--json" : "console");
        // Forked by hand because the test needs the process id, to send the signal while the
        // program is still running.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Changed in the child only, so the test process keeps its own directory.
            chdir(work_.path().c_str());
            const int out = open(io("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(io("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(err, 2);
            // An ignored signal stays ignored across exec, so a test started with SIGINT ignored
            // would pass that on. The default action is restored before the program starts.
            signal(SIGINT, SIG_DFL);
            // 10000 trials of 100000 walks are far more work than can finish before the signal
            // arrives.
            execl(COLONY_EXE, COLONY_EXE, "--trials", "10000", "-s", "1", "-n", "100000", "-r",
                  "0.2", json ? "--json" : "--exact", static_cast<char*>(nullptr));
            // Reached only if exec failed. _exit leaves without running the test process's exit
            // handlers or flushing its copied buffers a second time.
            _exit(127);
        }
        // Once the program catches SIGINT, the trials are about to start (or have).
        int status = 0;
        // A SIGINT sent before the handler is in place would kill the program outright, and there
        // would be no report to check.
        while (!catches_sigint(pid)) {
            // With WNOHANG, 0 means the child is still running. Any other result ends the test
            // here instead of looping forever on a process that has gone.
            ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended before Ctrl-C";
            sched_yield();
        }
        kill(pid, SIGINT);
        // This wait blocks until the program has ended, so the two output files are complete when
        // they are read below.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The program must exit by itself with 130 (128 + 2, the number of SIGINT); death by the
        // signal would fail here.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 130);
        const std::string err = read_file(io("stderr"));
        long long done = -1;
        // How many trials complete depends on timing, so the number is taken from the message and
        // the other checks are made against it.
        ASSERT_EQ(std::sscanf(err.c_str(),
                              "colony: interrupted: the trials were stopped after %lld", &done),
                  1)
            << err;
        // sscanf matched only the beginning; comparing the whole text also shows that nothing else
        // was written to standard error.
        EXPECT_EQ(err, "colony: interrupted: the trials were stopped after " +
                           std::to_string(done) + " of 10000; the report covers those\n");
        const std::string out = read_file(io("stdout"));
        if (json) {
            const nlohmann::json doc = nlohmann::json::parse(out);
            EXPECT_EQ(doc["trials"].size(), static_cast<std::size_t>(done));
            EXPECT_EQ(doc["summary"]["trials"], done);
            EXPECT_EQ(doc["complete"], false);
        } else {
            EXPECT_NE(out.find(" of " + std::to_string(done) + " trials"), std::string::npos)
                << out;
            long long lines = 0;
            // A match counts only at the start of a line, so "trial " inside a sentence is not
            // taken for a trial's line. Testing at == 0 first keeps out[at - 1] within the string.
            for (std::size_t at = 0; (at = out.find("trial ", at)) != std::string::npos; ++at) {
                lines += at == 0 || out[at - 1] == '\n' ? 1 : 0;
            }
            EXPECT_EQ(lines, done);
        }
    }
}

}  // namespace
}  // namespace colony

namespace colony {
namespace {

// --stop-at-optimum ends a run in the iteration (classic: the ant) that
// found the optimum, --time-limit at the first iteration past it; JSON says
// why and after how many walks, and the trials' summary counts them.
TEST_F(TrialsCommand, RunsEndAtTheOptimumOrOnTime) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    const struct {
        const char* args;
        const char* stopped;
    } cases[] = {
        {"--method mmas --stop-at-optimum", "optimum"},
        {"--method acs --heuristic goal --stop-at-optimum", "optimum"},
        {"-r 0.2 --stop-at-optimum", "optimum"},
        {"--method mmas --time-limit 0.000001", "time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // A million walks is the ceiling; a run that ignored its stopping rule would reach it and
        // fail the check on walks below.
        const program_run run = with(std::string(c.args) + " -n 1000000 -s 3 --json --no-draw");
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json doc = nlohmann::json::parse(run.out);
        EXPECT_EQ(doc["stopped"], c.stopped);
        const long long walks = doc["walks"];
        EXPECT_LT(walks, 1000000);
        if (std::string(c.stopped) == "optimum") {
            EXPECT_EQ(doc["best_walk"]["length"], doc["exact"]["cost"]);
            const long long after = doc["optimum_after"];
            // The classic method can stop after any ant, the others only after a whole iteration
            // of 10.
            const long long iteration = doc["method"] == "classic" ? 1 : 10;
            EXPECT_LE(after, walks);
            // With the line above, this puts the optimum in the last iteration: if 40 walks were
            // made, it was found in walks 31 to 40, or exactly at walk 40 for classic.
            EXPECT_GT(after, walks - iteration);
        } else {
            // A microsecond is over before the first iteration ends, but that iteration is still
            // completed.
            EXPECT_EQ(walks, 10);  // one iteration of the colony's 10 ants
        }
    }
    const program_run single =
        with("--method mmas --stop-at-optimum -n 1000000 -s 3 --no-draw --no-matrices");
    // The same seed and options as the console run, so its walk count is the one the console
    // sentence must show.
    const nlohmann::json same = nlohmann::json::parse(
        with("--method mmas --stop-at-optimum -n 1000000 -s 3 --json --no-draw").out);
    EXPECT_NE(single.out.find("the colony's path is optimal\nthe run stopped after " +
                              std::to_string(same["walks"].get<long long>()) +
                              " of 1000000 walks: its best walk was optimal\n"),
              std::string::npos)
        << single.out;
    const nlohmann::json trials = nlohmann::json::parse(
        with("--method mmas --stop-at-optimum -n 1000000 --trials 3 --json").out);
    // Equality with the whole object also rules out a trial counted under another reason.
    EXPECT_EQ(trials["summary"]["stopped"], nlohmann::json({{"optimum", 3}}));
    EXPECT_TRUE(trials["summary"]["median_optimum_seconds"].is_number());
    const program_run console = with("--method mmas --stop-at-optimum -n 1000000 --trials 3");
    // The median is a measured time, so the text is checked on either side of it and not its
    // value.
    EXPECT_NE(console.out.find("the optimum in 3, after a median of "), std::string::npos)
        << console.out;
    EXPECT_NE(console.out.find(" seconds\n"), std::string::npos) << console.out;
    const program_run timed = with("--method mmas --time-limit 0.000001 -n 1000000 --trials 2");
    EXPECT_NE(timed.out.find("the time limit ended 2 of 2 trials\n"), std::string::npos)
        << timed.out;
}

// --heuristic goal: the bounds' cost in JSON beside the colony's, from the
// landmarks (and the straight line where the nodes have positions).
TEST_F(TrialsCommand, TheGoalsBoundsAreReportedApart) {
    write_file(work("roads.gr"), read_file(COLONY_EXAMPLES "/roads.gr"));
    std::string co = "p aux sp co 16\n";
    for (int v = 0; v < 16; ++v) {
        // Node numbers start at 1 and the positions form a 4 by 4 grid with steps of 100: v = 6
        // writes "v 7 200 100".
        co += "v " + std::to_string(v + 1) + " " + std::to_string(100 * (v % 4)) + " " +
              std::to_string(100 * (v / 4)) + "\n";
    }
    write_file(work("roads.co"), co);
    const struct {
        const char* args;
        std::size_t landmarks;
        // Whether the JSON should hold a "scale" entry, expected only when coordinates are given.
        bool scale;
    } cases[] = {
        {"", 16, false},  // the default: here every node
        {"--landmarks 3", 3, false},
        {"--coordinates roads.co", 16, true},
        {"--coordinates roads.co --landmarks 0", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const program_run run = with(
            "roads.gr --from 1 --to 16 --method mmas --heuristic goal -n 200 "
            "-s 1 --exact --json --no-draw " +
            std::string(c.args));
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json doc = nlohmann::json::parse(run.out);
        EXPECT_EQ(doc["heuristic"], "goal");
        EXPECT_EQ(doc["goal_bounds"]["landmarks"].size(), c.landmarks);
        EXPECT_EQ(doc["goal_bounds"].contains("scale"), c.scale);
        EXPECT_TRUE(doc["goal_bounds"]["seconds"].is_number());
        EXPECT_GT(doc["goal_bounds"]["bytes"], 0);
        // The bounds guide the search but must not cost it the optimum: the best walk still equals
        // the exact cost in each case.
        EXPECT_EQ(doc["best_walk"]["length"], doc["exact"]["cost"]);
    }
    // No landmark and no position: the bound is empty, and said to be.
    const program_run empty = with(
        "roads.gr --from 1 --to 16 --method mmas --heuristic goal --landmarks 0 -n 20 -s 1 "
        "--no-draw --no-matrices");
    ASSERT_EQ(empty.status, 0);
    // An empty bound is a warning, not an error: the status above is 0 and the run goes on.
    EXPECT_EQ(empty.err,
              "colony: warning: the goal's bound is 0 at every node (no landmark or position "
              "tells of the distance to the food): --heuristic goal weighs moves by their length "
              "alone\n");
    // A DAG, whose food reaches no node, still has its landmarks.
    write_file(work("dag.txt"), "a b 1\nb c 2\nc d 3\na c 5\n");
    const program_run dag =
        with("dag.txt --from a --to d --method mmas --heuristic goal -n 20 -s 1 --json --no-draw");
    ASSERT_EQ(dag.status, 0) << dag.err;
    // An empty standard error shows that the warning about a zero bound was not given for this
    // graph.
    EXPECT_EQ(dag.err, "");
    EXPECT_FALSE(nlohmann::json::parse(dag.out)["goal_bounds"]["landmarks"].empty());
    const program_run bad = with("roads.gr --from 1 --to 16 --method mmas --heuristic far");
    // An unknown heuristic is refused with status 2, and the message names the accepted values.
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--heuristic: 'far' is not a heuristic (length or goal)"),
              std::string::npos)
        << bad.err;
}

}  // namespace
}  // namespace colony
