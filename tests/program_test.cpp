// Runs the real executable in a scratch directory with answers on standard
// input, and compares what it prints and writes byte for byte. The desktop
// viewer is replaced by a stand-in `xdg-open` that records its argument; the
// picture is rendered by the real Graphviz `dot`.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "support.h"

namespace colony {
namespace {

using testing::file_exists;
using testing::read_file;
using testing::scratch_dir;
using testing::write_file;

struct run_result {
    int status;
    std::string out;
    std::string err;
};

class Program : public ::testing::Test {
protected:
    Program() {
        const std::string bin = io_ / "bin";
        std::system(("mkdir -p '" + bin + "'").c_str());
        write_file(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + viewer_log() + "'\n");
        std::system(("chmod +x '" + bin + "/xdg-open'").c_str());
    }

    std::string viewer_log() const { return io_ / "xdg-open.log"; }

    // Runs the program in the work directory. `path` is put in front of the
    // stand-in viewer's directory; by default the real PATH follows.
    run_result run(const std::string& answers, const std::string& path = "$PATH") {
        write_file(io_ / "stdin", answers);
        const std::string cmd = "cd '" + work_.path() + "' && PATH='" + (io_ / "bin") + "':" +
                                path + " '" COLONY_EXE "' < '" + (io_ / "stdin") + "' > '" +
                                (io_ / "stdout") + "' 2> '" + (io_ / "stderr") + "'";
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(io_ / "stdout"),
                read_file(io_ / "stderr")};
    }

    std::string work(const std::string& name) const { return work_ / name; }
    void graph_file(const std::string& text) { write_file(work("graphe.csv"), text); }

    scratch_dir work_;
    scratch_dir io_;
};

// A refused graph file stops the run before any question and leaves the
// results of an earlier run as they were.
struct refused_file {
    const char* name;
    std::string text;  // empty: no graphe.csv at all
    std::string out;
    std::string err;
};

void PrintTo(const refused_file& c, std::ostream* os) { *os << c.name; }

class RefusedGraph : public Program, public ::testing::WithParamInterface<refused_file> {};

TEST_P(RefusedGraph, EndsWithStatusOneAndTouchesNoResult) {
    const refused_file& c = GetParam();
    if (!c.text.empty()) {
        graph_file(c.text);
    }
    const char* results[] = {"le_plus_court_chemin.txt", "test2.dot", "test2.dot.png"};
    for (const char* name : results) {
        write_file(work(name), std::string("earlier ") + name);
    }
    const run_result r = run("10\n0.5\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    for (const char* name : results) {
        EXPECT_EQ(read_file(work(name)), std::string("earlier ") + name);
    }
    EXPECT_FALSE(file_exists(viewer_log()));
}

INSTANTIATE_TEST_SUITE_P(
    Program, RefusedGraph,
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
        refused_file{"too_big", "100000000 0 1\n", "",
                     "graphe.csv:1: a graph of 100000000 nodes needs 152587892151 MiB: not enough "
                     "memory\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Program, DirectoryNamedLikeTheGraphFileCannotBeOpened) {
    std::system(("mkdir '" + work("graphe.csv") + "'").c_str());
    const run_result r = run("10\n0.5\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "non ouvert\n");
    EXPECT_EQ(r.err, "graphe.csv: cannot open: Is a directory\n");
}

}  // namespace
}  // namespace colony
