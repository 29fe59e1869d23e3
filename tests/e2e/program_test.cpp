// Runs the real executable in a scratch directory with answers on standard
// input, and compares what it prints and writes byte for byte. The desktop
// viewer is replaced by a stand-in `xdg-open` that records its argument; the
// picture is rendered by the real Graphviz `dot`.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>

#include <cstdio>

#include <string>

#include "program_fixture.h"
#include "support.h"

namespace colony {
namespace {

// A refused graph file stops the run before any question and leaves the
// results of an earlier run as they were.
struct refused_file {
    // The name becomes the test's suffix and is compared with "too_big" in the test body, so it
    // must be unique in the suite and hold only letters, digits and underscores.
    const char* name;
    std::string text;  // empty: no graphe.csv at all
    std::string out;
    std::string err;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the struct's
// own namespace. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const refused_file& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one Program already has.
class ProgramRefusedGraph : public Program, public ::testing::WithParamInterface<refused_file> {};

// MemAvailable in MiB, or 0 when unknown.
unsigned long long available_mib() {
    // If the file cannot be opened, the first extraction fails, the loop is never entered and 0 is
    // returned, so the too_big case runs instead of being skipped.
    std::ifstream info("/proc/meminfo");
    std::string key;
    unsigned long long kib = 0;
    // The key is read with its colon. A line "MemAvailable: 16384000 kB" returns 16384000 / 1024 =
    // 16000.
    while (info >> key >> kib) {
        if (key == "MemAvailable:") {
            return kib / 1024;
        }
        // Drops the rest of the line, such as " kB". Otherwise the unit would be read as the next
        // key, the number after it would fail to parse, and the loop would end after one line.
        info.ignore(256, '\n');
    }
    return 0;
}

TEST_P(ProgramRefusedGraph, EndsWithStatusOneAndTouchesNoResult) {
    const refused_file& c = GetParam();
    // Converting one side to std::string compares characters, not pointers. The limit is the
    // figure in the expected message, 80 * 1024 = 81920 MiB; with that much memory available the
    // refusal may not come.
    if (c.name == std::string("too_big") && available_mib() >= 81920) {
        GTEST_SKIP() << "this machine has the 80 GiB such a graph needs";
    }
    if (!c.text.empty()) {
        graph_file(c.text);
    }
    // Each earlier result holds its own name, so a file that was deleted, rewritten or swapped
    // with another is noticed.
    const char* results[] = {"le_plus_court_chemin.txt", "test2.dot", "test2.dot.png"};
    for (const char* name : results) {
        write_file(work(name), std::string("earlier ") + name);
    }
    // Answers are supplied although no question is expected: a prompt would show up in the output,
    // which is compared whole.
    const program_run r = run("10\n0.5\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    for (const char* name : results) {
        EXPECT_EQ(read_file(work(name)), std::string("earlier ") + name);
    }
    EXPECT_FALSE(file_exists(viewer_log()));
}

// In bad_lines both faulty lines are reported in one run, and with 3 nodes the valid numbers are 0
// to 2, so 5 is refused. In too_big, 81920 MiB for 2147483647 nodes comes to 40 bytes a node.
INSTANTIATE_TEST_SUITE_P(
    Program, ProgramRefusedGraph,
    ::testing::Values(
        refused_file{"missing", "", "non ouvert\n",
                     "graphe.csv: cannot open: No such file or directory\n"},
        refused_file{"no_header", "\n\n", "",
                     "graphe.csv:1: the file is empty: the first line must hold the node count, "
                     "the anthill node and the food node\n"},
        refused_file{"zero_nodes", "0 0 0\n", "",
                     "graphe.csv:1: the node count is 0; a graph needs at least 1 node\n"},
        refused_file{"bad_lines", "3 0 2\n0,1,2\n0 5 1\n", "",
                     "graphe.csv:2: expected two node numbers and a length: \"0,1,2\" (fields "
                     "are separated by blanks, not commas)\n"
                     "graphe.csv:3: node numbers must lie in 0 .. 2: \"0 5 1\"\n"},
        refused_file{"too_big", "2147483647 0 1\n", "",
                     "graphe.csv:1: a graph of 2147483647 nodes needs 81920 MiB: not enough "
                     "memory\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Program, DirectoryNamedLikeTheGraphFileCannotBeOpened) {
    // Linux lets a directory be opened for reading and fails only at the first read, so this case
    // is distinct from a missing file. The quotes keep a path with blanks in one piece.
    std::system(("mkdir '" + work("graphe.csv") + "'").c_str());
    const program_run r = run("10\n0.5\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "non ouvert\n");
    EXPECT_EQ(r.err, "graphe.csv: cannot open: Is a directory\n");
}

// The text ends after the pheromone heading, so each test appends the rows it expects. A length of
// 0.00 marks a pair of nodes without an edge.
const std::string kChainMatrices =
    "\n length path matrix \n"
    "    0    1    2    \n"
    "    - - - - -\n"
    "0 | 0.00 2.00 0.00 \n"
    "1 | 0.00 0.00 3.00 \n"
    "2 | 0.00 0.00 0.00 \n"
    "\npheromone matrix \n"
    "    0    1    2    \n"
    "    - - - - -\n";

// Lengths appear with six decimals, and there is no newline after the closing brace; the
// comparisons are exact, so both matter.
const std::string kChainDot =
    "digraph Test {\n0->1[penwidth=2, label= 2.000000]\n1->2[penwidth=2, label= 3.000000]\n}";

// Both questions stand on one line because answers read from a pipe are not echoed, and neither is
// the newline that ends them.
const std::string kAsk = "number of ants : rate of evaporation [rate < 1 and rate > 0] : ";
const std::string kAgain = "[rate < 1 and rate > 0] : ";
// The literal is split because a hex escape takes in every hex digit that follows: joined, the "f"
// of "fini" would become part of the escape.
const std::string kNoPath =
    "Aucun chemin ne peut \xc3\xaatre d\xc3\xa9"
    "fini\n";

// Every node has one leaving edge, so every ant takes the same walk.
TEST_F(Program, CompleteRunOnAForcedGraph) {
    graph_file(chain_graph);
    const program_run r = run("2\n0.5\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The walk 0, 1, 2 costs 2 + 3 = 5, so each ant deposits 1 / 5 = 0.2. At rate 0.5 a walked
    // edge goes from 1 to 0.5 + 0.2 = 0.70, then to 0.35 + 0.2 = 0.55. Pairs that no ant walked
    // stay at 1.00: they do not evaporate.
    EXPECT_EQ(r.out, kAsk + kChainMatrices +
                         "0 | 1.00 0.55 1.00 \n"
                         "1 | 1.00 1.00 0.55 \n"
                         "2 | 1.00 1.00 1.00 \n"
                         "number of ants lost : 0\n"
                         "shortest path is [0] [1] [2] \n"
                         "with a cost of 5\n"
                         "\n");
    EXPECT_EQ(read_file(work("le_plus_court_chemin.txt")),
              "the shortest path is [0][1][2] with a cost of 5\n");
    EXPECT_EQ(read_file(work("test2.dot")), kChainDot);
    // The picture is checked only for being a PNG, since its exact bytes depend on the installed
    // Graphviz and fonts.
    EXPECT_TRUE(is_png(work("test2.dot.png")));
    EXPECT_EQ(read_file(viewer_log()), "test2.dot.png\n");
}

// Without a display no viewer is started: one line says where the pictures
// are, and standard output and the files are what they are with one.
TEST_F(Program, NoDisplayNoViewer) {
    graph_file(chain_graph);
    const program_run shown = run("2\n0.5\n");
    // The first run, made as the reference for standard output, has logged its picture. The log
    // must go, or the check that no viewer was started would find it.
    std::remove(viewer_log().c_str());
    how h;
    h.answers = "2\n0.5\n";
    // Both variables are set but empty, which has to count as having no display.
    h.env = "DISPLAY= WAYLAND_DISPLAY=";
    const program_run r = run_with(h);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, shown.out);
    EXPECT_EQ(r.err, "colony: not opened: no display (the picture is test2.dot.png)\n");
    EXPECT_TRUE(is_png(work("test2.dot.png")));
    EXPECT_FALSE(file_exists(viewer_log()));
    h.args = "-s 1 --pheromone-picture";
    EXPECT_EQ(run_with(h).err,
              "colony: not opened: no display (the pictures are test2.dot.png and "
              "pheromone.dot.png)\n");
    // One of the two variables is enough. No viewer has run since the log was removed, so it then
    // holds just this run's two pictures, the graph's first.
    h.env = "DISPLAY= WAYLAND_DISPLAY=wayland-0";
    EXPECT_EQ(run_with(h).err, "");
    EXPECT_EQ(read_file(viewer_log()), "test2.dot.png\npheromone.dot.png\n");
}

TEST_F(Program, LostAntsAndTheFallbackToNodeZero) {
    // Node 0's only edge leads to node 1, which has no way on: every ant is lost.
    graph_file("3 0 2\n0 1 4\n");
    // The two answers may share a line: any blank separates them.
    const program_run r = run("3 0.5\n");
    EXPECT_EQ(r.status, 0);
    // Compares everything from this line to the end of the output, so nothing may follow the
    // message. If the line were absent, substr would throw and the test would fail.
    EXPECT_EQ(r.out.substr(r.out.find("number of ants lost")),
              "number of ants lost : 3\n" + kNoPath);
    EXPECT_EQ(read_file(work("le_plus_court_chemin.txt")), "the shortest path is ");
}

TEST_F(Program, ZeroAntsLeaveThePheromoneAtOne) {
    graph_file(chain_graph);
    const program_run r = run("0\n0.5\n");
    EXPECT_EQ(r.status, 0);
    // Without ants there is neither evaporation nor deposit, so all levels keep their starting
    // value, and no path can be named although the graph has one.
    EXPECT_EQ(r.out, kAsk + kChainMatrices +
                         "0 | 1.00 1.00 1.00 \n"
                         "1 | 1.00 1.00 1.00 \n"
                         "2 | 1.00 1.00 1.00 \n"
                         "number of ants lost : 0\n" +
                         kNoPath);
    EXPECT_EQ(read_file(work("le_plus_court_chemin.txt")), "the shortest path is ");
    EXPECT_EQ(read_file(work("test2.dot")), kChainDot);
}

TEST_F(Program, RatesOutsideTheOpenIntervalAreAskedAgain) {
    graph_file(chain_graph);
    // The first 1 is the number of ants. The next four values are refused as rates, both ends of
    // the interval among them, which gives four repeated questions before 0.3 is taken.
    const program_run r = run("1\n1\n0\n-0.2\n1.5\n0.3\n");
    EXPECT_EQ(r.status, 0);
    // One ant at 0.3: 0.7 * 1.0 + 1 / 5.
    EXPECT_EQ(r.out.substr(0, r.out.find("\n length")), kAsk + kAgain + kAgain + kAgain + kAgain);
    EXPECT_NE(r.out.find("0 | 1.00 0.90 1.00 \n"), std::string::npos);
}

TEST_F(Program, UnreadableAnswersAreDiscardedAndAskedAgain) {
    graph_file(chain_graph);
    // "abc" and the number too large for an int are refused, and the 12 goes with the rest of its
    // line. "1 xyz" then gives one ant and a refused rate; nan and inf are refused too. That makes
    // three questions for the ants and four for the rate.
    const program_run r = run("abc\n99999999999 12\n1 xyz\nnan\ninf\n0.5\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find("\n length")),
              "number of ants : number of ants : number of ants : "
              "rate of evaporation [rate < 1 and rate > 0] : " +
                  kAgain + kAgain + kAgain);
    // One ant at 0.5 leaves 0.5 + 1 / 5 = 0.70. Had the discarded 12 been taken as the number of
    // ants, the level would have sunk to about 0.40.
    EXPECT_NE(r.out.find("0 | 1.00 0.70 1.00 \n"), std::string::npos);
}

TEST_F(Program, EndOfInputStopsBeforeTheColony) {
    // In the second case the text ends without a newline: it is still read and refused, and the
    // end of input is met only after the question is repeated.
    const struct {
        const char* answers;
        const char* out;
        const char* err;
    } cases[] = {
        {"", "number of ants : ", "\nend of input: the number of ants was not given\n"},
        {"abc", "number of ants : number of ants : ",
         "not a whole number: abc\n\nend of input: the number of ants was not given\n"},
        {"5\n", "number of ants : rate of evaporation [rate < 1 and rate > 0] : ",
         "\nend of input: no evaporation rate between 0 and 1 was given\n"},
        {"5\n2\n",
         "number of ants : rate of evaporation [rate < 1 and rate > 0] : "
         "[rate < 1 and rate > 0] : ",
         "not strictly between 0 and 1: 2\n"
         "\nend of input: no evaporation rate between 0 and 1 was given\n"},
    };
    graph_file(chain_graph);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        const program_run r = run(c.answers);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        // The four runs share one working directory, so a file left by an earlier case would also
        // fail the later ones.
        EXPECT_FALSE(file_exists(work("le_plus_court_chemin.txt")));
        EXPECT_FALSE(file_exists(work("test2.dot")));
    }
}

// An output file that cannot be written (a directory stands in its place) is
// reported and makes the exit status 1; the rest of the run goes on, but a
// description that could not be written is not rendered.
struct unwritable_case {
    const char* blocked;
    // True when the graph's description can be written, and its picture and the viewer are
    // therefore expected.
    bool drawn;
};

void PrintTo(const unwritable_case& c, std::ostream* os) {
    *os << c.blocked;
}

class ProgramUnwritableOutput : public Program,
                                public ::testing::WithParamInterface<unwritable_case> {};

TEST_P(ProgramUnwritableOutput, IsReportedAndTheRunGoesOn) {
    const unwritable_case& c = GetParam();
    graph_file(chain_graph);
    // A directory in the file's place blocks the write even for root, whom permission bits would
    // not stop.
    std::system(("mkdir '" + work(c.blocked) + "'").c_str());
    const program_run r = run("1\n0.5\n");
    EXPECT_EQ(r.status, 1);
    // The comparison is exact: when test2.dot is blocked, no second line about the missing picture
    // may follow.
    EXPECT_EQ(r.err, std::string(c.blocked) + ": cannot write: Is a directory\n");
    EXPECT_NE(r.out.find("shortest path is [0] [1] [2] \n"), std::string::npos);
    if (std::string(c.blocked) != "le_plus_court_chemin.txt") {
        EXPECT_EQ(read_file(work("le_plus_court_chemin.txt")),
                  "the shortest path is [0][1][2] with a cost of 5\n");
    }
    if (c.drawn) {
        EXPECT_EQ(read_file(work("test2.dot")), kChainDot);
        EXPECT_TRUE(is_png(work("test2.dot.png")));
    } else {
        EXPECT_FALSE(file_exists(work("test2.dot.png")));
        EXPECT_FALSE(file_exists(viewer_log()));
    }
}

// The suffix comes from the flag because file names contain dots, which GoogleTest does not accept
// in test names.
INSTANTIATE_TEST_SUITE_P(Program, ProgramUnwritableOutput,
                         ::testing::Values(unwritable_case{"le_plus_court_chemin.txt", true},
                                           unwritable_case{"test2.dot", false}),
                         [](const auto& info) {
                             return std::string(info.param.drawn ? "result" : "dot");
                         });

// The pheromone's description, when it cannot be written, fails the run as
// the graph's does, and is not drawn.
TEST_F(Program, AnUnwritablePheromoneDescriptionFailsTheRun) {
    graph_file(chain_graph);
    std::system(("mkdir '" + work("pheromone.dot") + "'").c_str());
    const program_run r = with("-n 1 -r 0.5 -s 1 --pheromone-picture --no-view");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "pheromone.dot: cannot write: Is a directory\n");
    EXPECT_FALSE(file_exists(work("pheromone.dot.png")));
    // The two descriptions are independent: the graph's picture is still drawn when the
    // pheromone's description fails.
    EXPECT_TRUE(is_png(work("test2.dot.png")));
}

TEST_F(Program, MissingGraphvizIsNotAFailure) {
    graph_file(chain_graph);
    // The second argument replaces the program's PATH, so neither dot nor a viewer can be found.
    const program_run r = run("1\n0.5\n", "/nonexistent");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "test2.dot.png: not drawn: Graphviz (dot) is needed for the picture\n");
    EXPECT_EQ(read_file(work("test2.dot")), kChainDot);
    EXPECT_FALSE(file_exists(work("test2.dot.png")));
    EXPECT_FALSE(file_exists(viewer_log()));
}

// Piped output keeps the program's own lines before what the outside commands print.
TEST_F(Program, OutputOrderWhenPiped) {
    graph_file(chain_graph);
    write_file(io_ / "bin/xdg-open", "#!/bin/sh\necho viewer says hello\n");
    // Output that does not go to a terminal is normally held in a buffer. Unless it is flushed
    // before the viewer starts, the viewer's line would come out ahead of it.
    const program_run r = run("1\n0.5\n");
    EXPECT_EQ(r.status, 0);
    const std::string tail = "with a cost of 5\n\nviewer says hello\n";
    // Guards the subtraction below: with a shorter output the unsigned difference would wrap round
    // and substr would throw.
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
}

// ---- file-system faults ------------------------------------------------------

// On a full disk every output file fails, each is named, and the earlier
// run's files stay whole: a file is written beside its name and renamed into
// place only once complete. The disk is a small tmpfs over the working directory.
TEST_F(Program, AFullDiskLeavesTheEarlierFilesWhole) {
    const std::string mount =
        "mount -t tmpfs -o size=256k tmpfs '" + work_.path() + "' 2>/dev/null";
    if (std::system(mount.c_str()) != 0) {
        GTEST_SKIP() << "no tmpfs can be mounted here (it needs root and a mount namespace)";
    }
    // The graph and the earlier files are written after the mount, which hides whatever the
    // directory held, and before the filler takes the remaining space.
    graph_file(chain_graph);
    const char* files[] = {"le_plus_court_chemin.txt", "test2.dot", "pheromone.dot"};
    for (const char* name : files) {
        write_file(work(name), std::string("earlier ") + name);
    }
    // Without a count dd writes until no space is left, so its failure is expected and its status
    // is not looked at.
    std::system(("dd if=/dev/zero of='" + work("filler") + "' bs=4k 2>/dev/null").c_str());
    const program_run r = with("-n 1 -r 0.5 -s 1 --pheromone-picture --no-view");
    for (const char* name : files) {
        EXPECT_EQ(read_file(work(name)), std::string("earlier ") + name);
    }
    // The listing goes to the other directory because this disk is full, and it must be taken
    // before the unmount, which discards the tmpfs contents. The -A option also shows hidden
    // files, so a leftover temporary file would be seen.
    std::system(("ls -A '" + work_.path() + "' > '" + io("ls") + "'").c_str());
    std::system(("umount '" + work_.path() + "'").c_str());
    EXPECT_EQ(read_file(io("ls")),
              "filler\ngraphe.csv\nle_plus_court_chemin.txt\npheromone.dot\ntest2.dot\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "le_plus_court_chemin.txt: cannot write: No space left on device\n"
              "test2.dot: cannot write: No space left on device\n"
              "pheromone.dot: cannot write: No space left on device\n");
    EXPECT_NE(r.out.find("shortest path is [0] [1] [2] \n"), std::string::npos);
}

// What is written is whole: a file replaced while the program writes is
// either the earlier one or the new one, and no temporary file is left.
TEST_F(Program, OutputFilesAreReplacedWhole) {
    graph_file(chain_graph);
    write_file(work("le_plus_court_chemin.txt"), "earlier");
    const program_run r = with("-n 1 -r 0.5 -s 1 --no-view");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(work("le_plus_court_chemin.txt")),
              "the shortest path is [0][1][2] with a cost of 5\n");
    const std::string listing = [&] {
        std::system(("ls -A '" + work_.path() + "' > '" + io("ls") + "'").c_str());
        return read_file(io("ls"));
    }();
    // No name beyond the input and the three outputs may appear. The listing itself is written
    // outside the working directory, so it does not list itself.
    EXPECT_EQ(listing, "graphe.csv\nle_plus_court_chemin.txt\ntest2.dot\ntest2.dot.png\n");
}

TEST_F(Program, ReadOnlyWorkingDirectory) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only directories anyway";
    }
    graph_file(chain_graph);
    // Without write permission on the directory no file can be created or renamed in it; the graph
    // file therefore has to be written first.
    chmod(work_.path().c_str(), 0555);
    const program_run r = run("1\n0.5\n");
    // Write permission comes back before the checks, since the directory's files could not be
    // deleted without it.
    chmod(work_.path().c_str(), 0755);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "le_plus_court_chemin.txt: cannot write: Permission denied\n"
              "test2.dot: cannot write: Permission denied\n");
    EXPECT_NE(r.out.find("shortest path is [0] [1] [2] \n"), std::string::npos);
    EXPECT_FALSE(file_exists(viewer_log()));
}

TEST_F(Program, FullStandardOutput) {
    graph_file(chain_graph);
    // "$PATH" keeps the usual search path. Every write to /dev/full fails with "No space left on
    // device", an error that buffered output may reveal only when it is flushed.
    const program_run r = run("1\n0.5\n", "$PATH", "/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "colony: standard output: cannot write: No space left on device\n");
}

// ---- valid but extreme input ---------------------------------------------------

TEST_F(Program, OneNodeGraph) {
    graph_file("1 0 0\n");
    const program_run r = run("5 0.5\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The anthill is also the food, so each ant arrives at once over no edge: none is lost, the
    // cost is 0 and the only pheromone level stays at 1.00.
    EXPECT_EQ(r.out, kAsk +
                         "\n length path matrix \n    0    \n    - - - - -\n0 | 0.00 \n"
                         "\npheromone matrix \n    0    \n    - - - - -\n0 | 1.00 \n"
                         "number of ants lost : 0\n"
                         "shortest path is [0] \nwith a cost of 0\n\n");
    EXPECT_EQ(read_file(work("test2.dot")), "digraph Test {\n}");
    EXPECT_TRUE(is_png(work("test2.dot.png")));
}

TEST_F(Program, LargestAntCountWhenNodeZeroIsTheFood) {
    // Anthill and food are both node 0, so the answer is [0] at cost 0 although edges lead away
    // and back. The ant count is the largest 32-bit int.
    graph_file("2 0 0\n0 1 1\n1 0 1\n");
    const program_run r = run("2147483647 0.5\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("number of ants lost : 0\nshortest path is [0] \nwith a cost of 0\n"),
              std::string::npos);
}

TEST_F(Program, TotalOfZeroDepositsAnInfiniteAmount) {
    // The lengths 2 and -2 add up to 0, so the first ant's deposit is 1 / 0, infinity in floating
    // point, on both edges it walked. That ant did arrive, which is why a path is still reported,
    // with a cost of 0.
    graph_file("3 0 2\n0 1 2\n1 2 -2\n");
    const program_run r = run("2 0.5\n");
    EXPECT_EQ(r.status, 0);
    // The second ant sees an infinite attractiveness, whose share is NaN: the
    // choice falls back to node 0, its own node, and the ant is lost.
    EXPECT_NE(r.out.find("0 | 1.00 inf 1.00 \n1 | 1.00 1.00 inf \n"), std::string::npos);
    EXPECT_NE(r.out.find("number of ants lost : 1\nshortest path is [0] [1] [2] \n"
                         "with a cost of 0\n"),
              std::string::npos);
}

TEST_F(Program, HugeLengthsLoseTheAnts) {
    graph_file("2 0 1\n0 1 1e300\n");
    const program_run r = run("3 0.5\n");
    EXPECT_EQ(r.status, 0);
    // In fixed notation 1e300 has 301 digits before the point, so only their beginning is
    // compared. They are not all zeros because the nearest double is not exactly 1e300.
    EXPECT_NE(r.out.find("0 | 0.00 1000000000000000052504760255204420248704468581108159154915854"),
              std::string::npos);
    EXPECT_NE(r.out.find("number of ants lost : 3\n" + kNoPath), std::string::npos);
    EXPECT_NE(read_file(work("test2.dot")).find("0->1[penwidth=2, label= 1000000000000000052504"),
              std::string::npos);
}

TEST_F(Program, RatesNearTheEndsAreAcceptedAtOnce) {
    graph_file(chain_graph);
    for (const char* rate : {"1e-9", "0.999999", "0.999"}) {
        SCOPED_TRACE(rate);
        const program_run r = run(std::string("1\n") + rate + "\n");
        EXPECT_EQ(r.status, 0);
        // The two characters after the questions are the start of the length matrix's heading, so
        // the rate was taken without being asked for again.
        EXPECT_EQ(r.out.substr(0, kAsk.size() + 2), kAsk + "\n ");
    }
}

}  // namespace
}  // namespace colony
