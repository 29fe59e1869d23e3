// End-to-end checks that no input makes the program abort: file names that
// are not UTF-8 in the JSON document, and trials whose number would not fit
// in memory if each were kept.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "program_fixture.h"

namespace colony {
namespace {

// The end-to-end fixture under this file's name.
class Abort : public Program {};

TEST_F(Abort, AFileNameThatIsNotUtf8GivesAValidDocument) {
    const std::string name = "g\xe9.csv";
    write_file(work(name), read_file(COLONY_EXAMPLES "/graphe.csv"));
    for (const std::string args :
         {"--json -n 10 -r 0.5 -s 1 --no-draw", "--json --trials 3 -n 10 -r 0.5 -s 1"}) {
        SCOPED_TRACE(args);
        const program_run r = with(args + " '" + name + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        nlohmann::json doc;
        ASSERT_NO_THROW(doc = nlohmann::json::parse(r.out)) << r.out;
        const nlohmann::json& first = doc.contains("trials") ? doc["trials"][0] : doc;
        EXPECT_EQ(first["graph"], "g\xef\xbf\xbd.csv");  // the byte 0xE9 as U+FFFD
    }
}

// Every trial is reported as it completes and then only counted: a million
// trials run within 60 MB of address space, where keeping each would take
// about 56 MB more. (Under the sanitizers the address space
// cannot be limited.)
TEST_F(Abort, TrialsDoNotGrowWithTheirNumber) {
#ifdef COLONY_SANITIZE
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
    write_file(work("graphe.csv"), "3 0 2\n0 1 1\n1 2 1\n");
    how h;
    h.args = "--trials 1000000 --jobs 1 -n 0 -r 0.5 -s 1";
    h.out = io("trials.out");
    h.redirect = "> '" + io("trials.out") + "' 2> '" + io("stderr") + "' < /dev/null";
    const std::string limited = "ulimit -v 60000; ";
    // The shell that starts the program limits its address space first.
    const std::string cmd =
        "cd '" + work_.path() + "' && " + limited + "'" COLONY_EXE "' " + h.args + " " + h.redirect;
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << read_file(io("stderr"));
    const std::string out = read_file(io("trials.out"));
    EXPECT_NE(out.find("trial 1000000: seed 1000000, lost 0, no path\n"), std::string::npos);
    EXPECT_NE(out.find("found in 0 of 1000000 trials\n"), std::string::npos);
}

// Memory that runs out is one line and exit status 1, never an abort: a
// DIMACS problem line too large for memory is refused before anything is
// asked for. An iteration holds its best walk alone, not every walk: 100,000
// Ant System ants on a chain of 1000 nodes run within 400 MB of address space,
// where holding every walk of the iteration at once took 800 MB.
TEST_F(Abort, MemoryIsSaidAndNotHeldForNothing) {
#ifdef COLONY_SANITIZE
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
    write_file(work("big.gr"), "p sp 100000000 1\na 1 2 1\n");
    std::string chain = "p sp 1000 999\n";
    for (int v = 1; v < 1000; ++v) {
        chain += "a " + std::to_string(v) + " " + std::to_string(v + 1) + " 1\n";
    }
    write_file(work("chain.gr"), chain);
    const struct {
        const char* args;
        int status;
        const char* said;
    } cases[] = {
        {"--from 1 --to 2 big.gr", 1,
         "big.gr:1: a graph of 100000000 nodes and 1 arcs needs 6867 MiB: not enough memory\n"},
        {"--from 1 --to 1000 --colony-size 100000 -n 100000 --no-matrices chain.gr", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string cmd = "cd '" + work_.path() +
                                "' && ulimit -v 400000; '" COLONY_EXE "' --method as --no-draw " +
                                std::string(c.args) + " > '" + io("stdout") + "' 2> '" +
                                io("stderr") + "' < /dev/null";
        const int raw = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), c.status);
        EXPECT_EQ(read_file(io("stderr")), c.said);
    }
}

// Standard output that cannot be written is said with its real reason and
// exit status 1, for help and the version too.
TEST_F(Abort, AnUnwritableStandardOutputIsSaidWithItsReason) {
    graph_file(chain_graph);
    const struct {
        const char* args;
        const char* redirect;
        const char* said;
    } cases[] = {
        {"--help", "> /dev/full",
         "colony: standard output: cannot write: No space left on device\n"},
        {"--version", ">&-", "colony: standard output: cannot write: Bad file descriptor\n"},
        {"-n 1 -r 0.5 -s 1 --no-view", "> /dev/full",
         "colony: standard output: cannot write: No space left on device\n"},
        {"-n 1 -r 0.5 -s 1 --no-draw", "> /dev/full",
         "colony: standard output: cannot write: No space left on device\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        how h;
        h.args = c.args;
        h.redirect = std::string(c.redirect) + " 2> '" + io("stderr") + "' < /dev/null";
        const program_run r = run_with(h);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.said);
    }
}

// The console's cost is truncated after every addition; the length beside
// it, and everything compared with the exact cost, is the plain sum.
TEST_F(Abort, LengthsAreComparedWithTheExactCost) {
    graph_file("3 0 2\n0 1 1.9\n1 2 1.9\n");
    const program_run one = with("-n 10 -r 0.5 -s 1 --no-draw --no-matrices --exact");
    EXPECT_NE(one.out.find("shortest path is [0] [1] [2] \nwith a cost of 2\n"), std::string::npos)
        << one.out;
    EXPECT_NE(one.out.find("exact shortest path is [0] [1] [2] \nwith a cost of 3.8\n"
                           "the colony's path is optimal\n"),
              std::string::npos)
        << one.out;
    const nlohmann::json doc =
        nlohmann::json::parse(with("-n 10 -r 0.5 -s 1 --no-draw --exact --json").out);
    EXPECT_EQ(doc["best_path"]["cost"], 2);
    EXPECT_EQ(doc["best_path"]["length"], 3.8);
    EXPECT_EQ(doc["exact"]["cost"], 3.8);
    const program_run trials = with("--trials 4 -n 10 -r 0.5 -s 1 --exact");
    EXPECT_NE(trials.out.find("found in 4 of 4 trials; length best 3.8, median 3.8, worst 3.8\n"
                              "the optimum, 3.8, found by 4 of 4 trials; mean gap 0.0%\n"),
              std::string::npos)
        << trials.out;
    // An exact sum beyond the double range is found, its cost null, and why is said.
    graph_file("3 0 2\n0 1 1e308\n1 2 1e308\n");
    const nlohmann::json huge =
        nlohmann::json::parse(with("-n 0 -r 0.5 -s 1 --no-draw --exact --json").out);
    EXPECT_EQ(huge["exact"]["found"], true);
    EXPECT_TRUE(huge["exact"]["cost"].is_null());
    EXPECT_EQ(huge["exact"]["reason"],
              "its length, added in path order, leaves the range of a double");
}

}  // namespace
}  // namespace colony
