// End-to-end checks of what a user must be able to trust: a best path that a
// reinforcement left at 1.0, closed standard streams, whole-word answers, DOT
// files that render, no stale picture, and a renderer that cannot stall the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "program_fixture.h"

namespace colony {
namespace {

// A chain 0 -> 1 -> ... -> n - 1 of unit lengths, the food at its end, and one
// more node that no edge touches (so that the path is not the whole graph).
std::string long_chain(int n) {
    std::string text = std::to_string(n + 1) + " 0 " + std::to_string(n - 1) + "\n";
    for (int v = 0; v + 1 < n; ++v) {
        text += std::to_string(v) + " " + std::to_string(v + 1) + " 1\n";
    }
    return text;
}

// The end-to-end fixture under this file's name.
class Trust : public Program {};

TEST_F(Trust, AReinforcementThatLandsOnOneStillCounts) {
    graph_file("2 0 1\n0 1 10\n");
    const program_run r = run("1000\n0.1\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("0 | 1.00 1.00 \n"), std::string::npos);  // 0.9 * 1.0 + 1/10
    EXPECT_NE(r.out.find("shortest path is [0] [1] \nwith a cost of 10\n\n"), std::string::npos);
    EXPECT_EQ(read_file(work("le_plus_court_chemin.txt")),
              "the shortest path is [0][1] with a cost of 10\n");
}

TEST_F(Trust, AClosedStandardOutputIsNeverReplacedByAFile) {
    graph_file(long_chain(1000));
    write_file(io("stdin"), "1\n0.5\n");
    const program_run r = [&] {
        how h;
        h.answers = "1\n0.5\n";
        h.path = "/nonexistent";
        h.redirect = "< '" + io("stdin") + "' >&- 2> '" + io("stderr") + "'";
        return run_with(h);
    }();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "test2.dot.png: not drawn: Graphviz (sfdp) is needed for the picture\n"
              "colony: standard output: cannot write: Bad file descriptor\n");
    std::string path = "the shortest path is ";
    for (int v = 0; v < 1000; ++v) {
        path += "[" + std::to_string(v) + "]";
    }
    EXPECT_EQ(read_file(work("le_plus_court_chemin.txt")), path + " with a cost of 999\n");
    EXPECT_EQ(read_file(work("test2.dot")).rfind("digraph Test {\n0->1[", 0), 0u);
}

TEST_F(Trust, AClosedStandardInputEndsTheDialogue) {
    graph_file(chain_graph);
    const program_run r = [&] {
        how h;
        h.redirect = "<&- > '" + io("stdout") + "' 2> '" + io("stderr") + "'";
        return run_with(h);
    }();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "number of ants : ");
    EXPECT_EQ(r.err, "standard input: cannot read: Bad file descriptor\n");
    EXPECT_FALSE(file_exists(work("le_plus_court_chemin.txt")));
}

TEST_F(Trust, StandardInputThatCannotBeReadSaysWhy) {
    graph_file(chain_graph);
    const program_run r = [&] {
        how h;
        h.redirect = "< '" + work_.path() + "' > '" + io("stdout") + "' 2> '" + io("stderr") + "'";
        return run_with(h);
    }();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "standard input: cannot read: Is a directory\n");
    EXPECT_FALSE(file_exists(work("le_plus_court_chemin.txt")));
    EXPECT_FALSE(file_exists(work("test2.dot")));
}

TEST_F(Trust, AnAnswerIsAWholeWord) {
    graph_file(chain_graph);
    const program_run r = run("1.5\n1e3\n1 0,5\n0.5\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find("\n length")),
              "number of ants : number of ants : number of ants : "
              "rate of evaporation [rate < 1 and rate > 0] : [rate < 1 and rate > 0] : ");
    EXPECT_EQ(r.err,
              "not a whole number: 1.5\nnot a whole number: 1e3\n"
              "an answer was not understood: write numbers with a decimal point, not a comma\n");
    EXPECT_NE(r.out.find("0 | 1.00 0.70 1.00 \n"), std::string::npos);  // one ant at 0.5
}

TEST_F(Trust, EverySpecialLengthRenders) {
    graph_file("4 0 3\n0 1 nan\n0 2 -nan\n0 3 -2\n1 2 0.5\n1 3 inf\n2 3 -inf\n3 0 1e300\n");
    const program_run r = run("10\n0.5\n");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string dot = read_file(work("test2.dot"));
    EXPECT_EQ(dot.substr(0, dot.find("3->0")),
              "digraph Test {\n"
              "0->1[penwidth=2, label= nan]\n"
              "0->2[penwidth=2, label= \"-nan\"]\n"
              "0->3[penwidth=2, label= -2.000000]\n"
              "1->2[penwidth=2, label= 0.500000]\n"
              "1->3[penwidth=2, label= inf]\n"
              "2->3[penwidth=2, label= \"-inf\"]\n");
    EXPECT_EQ(r.err.find("syntax error"), std::string::npos) << r.err;
    EXPECT_TRUE(is_png(work("test2.dot.png")));
    EXPECT_EQ(read_file(viewer_log()), "test2.dot.png\n");
}

// After a run that got past the dialogue, a picture on disk is this run's.
TEST_F(Trust, NoPictureOfAnotherGraphIsLeftBehind) {
    const struct {
        const char* what;
        std::string path;
        std::string dot;  // a stand-in dot, when not empty
    } cases[] = {
        {"dot missing", "/nonexistent", ""},
        {"dot fails", "$PATH", "echo 'dot: cannot render' >&2\nexit 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        graph_file(chain_graph);
        write_file(work("test2.dot.png"), "the picture of an earlier graph");
        if (!c.dot.empty()) {
            stand_in("dot", c.dot);
        }
        const program_run r = run("1\n0.5\n", c.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(file_exists(work("test2.dot.png")));
        EXPECT_FALSE(file_exists(viewer_log()));
    }
}

TEST_F(Trust, ARendererThatRunsOutOfTimeIsStopped) {
    graph_file(chain_graph);
    stand_in("dot", "sleep 30 &\necho $! > '" + io("child.pid") + "'\nwait\n");
    const program_run r = [&] {
        how h;
        h.answers = "1\n0.5\n";
        h.env = "COLONY_RENDER_TIMEOUT=1";
        return run_with(h);
    }();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "test2.dot.png: not drawn: dot took more than 1 s and was stopped; test2.dot "
              "is written\n");
    EXPECT_FALSE(file_exists(viewer_log()));
    EXPECT_FALSE(file_exists(work("test2.dot.png")));
    // The renderer's own children were stopped too: gone, or a zombie that
    // nobody has reaped yet.
    const std::string child = read_file(io("child.pid"));
    const std::string stat = read_file("/proc/" + child.substr(0, child.find('\n')) + "/stat");
    EXPECT_TRUE(stat.empty() || stat.find(") Z ") != std::string::npos) << stat;
}

// A complete graph of n nodes, every length 1.
std::string complete(int n, int food) {
    std::string text = std::to_string(n) + " 0 " + std::to_string(food) + "\n";
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
            if (a != b) {
                text += std::to_string(a) + " " + std::to_string(b) + " 1\n";
            }
        }
    }
    return text;
}

TEST_F(Trust, LargeGraphsAreRenderedBySfdp) {
    graph_file(complete(14, 13));  // 182 edges
    const program_run r = run("5\n0.5\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "test2.dot: 182 edges, more than dot lays out in a few seconds: drawn by sfdp\n");
    EXPECT_TRUE(is_png(work("test2.dot.png")));
    EXPECT_EQ(read_file(viewer_log()), "test2.dot.png\n");
}

TEST_F(Trust, TheEngineChangesAboveTheEdgeLimit) {
    const std::string log = io("engines.log");
    for (const char* engine : {"dot", "sfdp"}) {
        stand_in(engine,
                 std::string("echo ") + engine + " \"$@\" >> '" + log + "'\n: > test2.dot.png\n");
    }
    // 160 edges: a chain of 161 nodes; then one more edge.
    std::string text = long_chain(161);
    graph_file(text);
    EXPECT_EQ(run("1\n0.5\n").status, 0);
    graph_file(text + "0 2 1\n");
    EXPECT_EQ(run("1\n0.5\n").status, 0);
    EXPECT_EQ(read_file(log), "dot -Tpng -O test2.dot\nsfdp -Tpng -O test2.dot\n");
}

// A drawing sfdp cannot lay out within the time limit is not started: the
// description is written, one line says why, and standard output is that of
// a drawn run. 4,830 edges are more than sfdp lays out in 1 s, not in 2.
TEST_F(Trust, ADrawingTooLargeForItsTimeIsNotStarted) {
    const std::string log = io("engines.log");
    stand_in("sfdp", "echo sfdp >> '" + log + "'\n: > test2.dot.png\n");
    graph_file(complete(70, 69));
    const auto with_limit = [&](const char* seconds) {
        how h;
        h.answers = "3\n0.5\n";
        h.args = "-s 7";  // one seed for both runs, whatever the clock reads between them
        h.env = std::string("COLONY_RENDER_TIMEOUT=") + seconds;
        return run_with(h);
    };
    const program_run drawn = with_limit("2");
    EXPECT_EQ(drawn.status, 0);
    EXPECT_EQ(read_file(log), "sfdp\n");
    const program_run skipped = with_limit("1");
    EXPECT_EQ(skipped.status, 0);
    EXPECT_EQ(skipped.err,
              "test2.dot.png: not drawn: 4830 edges, more than sfdp lays out in 1 s; test2.dot is "
              "written\n");
    EXPECT_EQ(skipped.out, drawn.out);
    EXPECT_EQ(read_file(log), "sfdp\n");  // not started again
    const std::string description = read_file(work("test2.dot"));
    std::size_t arrows = 0;
    for (std::size_t at = description.find("->"); at != std::string::npos;
         at = description.find("->", at + 2)) {
        ++arrows;
    }
    EXPECT_EQ(arrows, 4830u);
    EXPECT_FALSE(file_exists(work("test2.dot.png")));
}

// A renderer that fails, dies or leaves half a picture: one line says so, no
// picture is left and none is opened, and the run's status stays 0.
TEST_F(Trust, AFailedRenderIsSaidAndLeavesNoPicture) {
    const struct {
        const char* what;
        const char* script;
        const char* said;
    } cases[] = {
        {"exits 3", "printf '\\211PNG' > test2.dot.png\nexit 3\n",
         "test2.dot.png: not drawn: dot exited with status 3\n"},
        {"killed", "printf '\\211PNG' > test2.dot.png\nkill -9 $$\n",
         "test2.dot.png: not drawn: dot was ended by signal 9 (Killed)\n"},
        {"truncated", "head -c 100 \"$REAL_PNG\" > test2.dot.png\n",
         "test2.dot.png: not drawn: dot left it incomplete (is the disk full?)\n"},
    };
    graph_file(chain_graph);
    ASSERT_EQ(run("1\n0.5\n").status, 0);  // a whole picture by the real dot, to truncate
    std::rename(work("test2.dot.png").c_str(), io("real.png").c_str());
    std::remove(viewer_log().c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stand_in("dot", c.script);
        how h;
        h.answers = "1\n0.5\n";
        h.env = "REAL_PNG='" + io("real.png") + "'";
        const program_run r = run_with(h);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.said);
        EXPECT_FALSE(file_exists(work("test2.dot.png")));
        EXPECT_FALSE(file_exists(viewer_log()));
    }
}

TEST_F(Trust, TheRenderTimeLimitIsAWholeNumberOfSeconds) {
    graph_file(chain_graph);
    for (const char* value : {"abc", "1.5", "-1", ""}) {
        SCOPED_TRACE(value);
        how h;
        h.answers = "1\n0.5\n";
        h.env = std::string("COLONY_RENDER_TIMEOUT='") + value + "'";
        const program_run r = run_with(h);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, std::string("colony: warning: COLONY_RENDER_TIMEOUT='") + value +
                             "' is not a whole number of seconds: the renderer gets 60 s\n");
        EXPECT_TRUE(is_png(work("test2.dot.png")));
    }
    how h;
    h.answers = "1\n0.5\n";
    h.env = "COLONY_RENDER_TIMEOUT=99999999999999";
    program_run big = run_with(h);
    EXPECT_EQ(big.err,
              "colony: warning: COLONY_RENDER_TIMEOUT='99999999999999' is out of range (0 .. "
              "2147483647 seconds): the renderer gets 60 s\n");
    // Read once for the pictures and the page: said once.
    h.env = "COLONY_RENDER_TIMEOUT=abc";
    h.args = "--html page.html";
    big = run_with(h);
    EXPECT_EQ(big.err,
              "colony: warning: COLONY_RENDER_TIMEOUT='abc' is not a whole number of seconds: the "
              "renderer gets 60 s\n");
    h.args = "";
    h.env = "COLONY_RENDER_TIMEOUT=0";  // no limit
    const program_run r = run_with(h);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(is_png(work("test2.dot.png")));
}

}  // namespace
}  // namespace colony
