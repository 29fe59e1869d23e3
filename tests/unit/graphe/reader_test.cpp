// The classic reader: what it accepts, what it refuses and what it says, and
// the edge test of the record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "formats/formats.h"
#include "graphe/graphe.h"
#include "support.h"

namespace colony {
namespace {

// Feeds small graph files to the reader, mostly as strings through graph_from_text, and checks
// both results of a read: the graph, null when the text is refused, and the diagnostics collected
// in diag. Diagnostics are compared as whole strings, so a changed word, an extra warning or
// another order of messages fails a test. Accepted graphs are inspected through their length and
// pheromone matrices, where the row is the start node and the column the end node. The message
// below completes a "graphe.csv:N" prefix in several header cases. Further tests cover descriptor
// leaks, files that cannot be read, and the truncating rule of has_edge.
const char header_message[] =
    ": the first line must hold three integers: the node count, the anthill node and the food "
    "node\n";

using fixture::graph_from_text;
using fixture::make_graph;

// Reads the stored length without the truncation of has_edge, so 0.5 shows up here although it
// counts as no edge. There is no range check: both nodes must lie inside the graph.
double length(graph gr, int from, int to) {
    return gr->edges->data[from][to];
}

// The descriptors the process holds open now.
std::size_t open_descriptors() {
    std::size_t n = 0;
    // The iterator holds a descriptor of its own while it lists the directory and counts that one
    // too. The extra one is in both the earlier and the later count, so only differences between
    // two calls mean anything.
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++n;
    }
    return n;
}

// Every reader closes the file it opened, read well or refused.
TEST(Reader, EveryFileOpenedIsClosed) {
    const fixture::scratch_dir dir;
    // One well-formed file for each of four formats, plus an edge list whose length is a word, so
    // that the way out after a refusal is covered as well.
    const struct {
        const char* name;
        const char* text;
        input_format format;
    } files[] = {{"g.txt", "a b 1\n", input_format::edgelist},
                 {"bad.txt", "a b x\n", input_format::edgelist},
                 {"g.gr", "p sp 2 1\na 1 2 1\n", input_format::dimacs},
                 {"g.graphml", "<graphml><graph><edge source='a' target='b'/></graph></graphml>",
                  input_format::graphml},
                 {"g.gv", "digraph { a -> b }", input_format::dot}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        fixture::write_file(dir / f.name, f.text);
        input_options options;
        options.format = f.format;
        // DIMACS nodes are known by their numbers, while the other samples name their nodes a and
        // b.
        options.from = f.format == input_format::dimacs ? "1" : "a";
        options.to = f.format == input_format::dimacs ? "2" : "b";
        // Opened before the first count and closed after the second, so the sink for the
        // diagnostics appears in both and cannot hide or fake a leak.
        std::FILE* quiet = std::fopen("/dev/null", "w");
        const std::size_t before = open_descriptors();
        int status = 0;
        load_named_graph((dir / f.name).c_str(), options, quiet, status);
        EXPECT_EQ(open_descriptors(), before);
        std::fclose(quiet);
    }
    fixture::write_file(dir / "c.csv", "2 0 1\n0 1 1\n");
    // The matrix format goes through load_network_file instead, so it needs a check of its own.
    // The two counts also enclose the capture of the output, which must therefore give back its
    // descriptors too.
    const std::size_t before = open_descriptors();
    fixture::capture_stdout([&] { load_network_file((dir / "c.csv").c_str(), nullptr); });
    EXPECT_EQ(open_descriptors(), before);
}

TEST(Reader, HeaderOnlyGivesEmptyLengthsAndPheromoneOfOne) {
    // The anthill 4 lies outside the three nodes 0 to 2 and is still stored as given.
    fixture::graph_handle gr = graph_from_text("3 4 2\n");
    ASSERT_NE(gr, nullptr);
    EXPECT_EQ(gr->num, 3);
    EXPECT_EQ(gr->foumiliere, 4);
    EXPECT_EQ(gr->nourriture, 2);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(length(gr, r, c), 0.0);
            // Every pheromone entry starts at 1.0, even where there is no edge, while an absent
            // length is 0.0.
            EXPECT_EQ(gr->pheromone->data[r][c], 1.0);
        }
    }
}

TEST(Reader, EdgeLinesAndTheFirstLengthStays) {
    // The order of the lines matters. A later length is dropped only when the stored one already
    // counts as an edge: 3 truncates to 3, so 5 is ignored, but 0.5 truncates to 0, so 4 takes its
    // place, and 7 replaces 0 in the same way.
    fixture::graph_handle gr = graph_from_text(
        "4 0 3\n"
        "0 1 3\n"
        "0 1 5\n"    // the first length of a pair stays
        "1 2 0.5\n"  // below 1: stored but no edge ...
        "1 2 4\n"    // ... so this one replaces it
        "2 3 0\n"
        "2 3 7\r\n"        // CR before the newline
        "3 0 -1.5 text\n"  // trailing text
        "3 3 0.5\n"
        "  \t1\t0  2e1\n"
        "2 1 inf");  // no newline at the end
    ASSERT_NE(gr, nullptr);
    EXPECT_EQ(length(gr, 0, 1), 3.0);
    EXPECT_EQ(length(gr, 1, 0), 20.0);
    EXPECT_EQ(length(gr, 1, 2), 4.0);
    EXPECT_EQ(length(gr, 2, 3), 7.0);
    EXPECT_EQ(length(gr, 3, 2), 0.0);  // edges are directed
    EXPECT_EQ(length(gr, 3, 0), -1.5);
    EXPECT_EQ(length(gr, 3, 3), 0.5);
    // The loop keeps its length of 0.5, but has_edge truncates that to 0 and sees no edge.
    EXPECT_EQ(has_edge(gr, 3, 3), 0);
    EXPECT_NE(has_edge(gr, 3, 0), 0);
    EXPECT_TRUE(std::isinf(length(gr, 2, 1)));
}

TEST(Reader, BlankLinesAreSkippedAnywhere) {
    std::string diag;
    // Two blank lines come before the header, one of them holding only a blank, a tab and a
    // carriage return, so the header is simply the first line that has content.
    fixture::graph_handle gr = graph_from_text("\n \t\r\n3 0 2\n\n0 1 2\n   \n1 2 3\n", &diag);
    ASSERT_NE(gr, nullptr) << diag;
    EXPECT_EQ(diag, "");
    EXPECT_EQ(length(gr, 0, 1), 2.0);
    EXPECT_EQ(length(gr, 1, 2), 3.0);
}

// A line of more than 98 characters is read in pieces of 99, each scanned as
// a line of its own but numbered as the line it belongs to.
TEST(Reader, LongLinesAreReadInPiecesOf99Characters) {
    std::string first = "0 1 2";
    // Five characters and 94 blanks fill one piece of 99 exactly, so whatever follows begins the
    // second piece. The padding is harmless, since text after the length is ignored.
    first.resize(99, ' ');
    const struct {
        const char* what;
        std::string rest;  // what follows the 99 characters on the same line
        std::string diag;  // a warning alone: the graph is accepted with both edges
    } cases[] = {
        {"the rest is a second edge", "1 2 3\n",
         "graphe.csv:2: warning: line 2 is longer than 99 characters: read as 2 lines\n"},
        {"the rest is a bad line of the same number", "oops\n9 9 9\n",
         "graphe.csv:2: warning: line 2 is longer than 99 characters: read as 2 lines\n"
         "graphe.csv:2: expected two node numbers and a length: \"oops\"\n"
         "graphe.csv:3: node numbers must lie in 0 .. 2: \"9 9 9\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string diag;
        fixture::graph_handle gr = graph_from_text("3 0 2\n" + first + c.rest, &diag);
        EXPECT_EQ(diag, c.diag);
        // The expected text itself selects the outcome: a complaint containing "expected" belongs
        // to a refused file, while the warning about a long line leaves the graph accepted.
        if (c.diag.find("expected") == std::string::npos) {
            ASSERT_NE(gr, nullptr);
            EXPECT_EQ(length(gr, 0, 1), 2.0);
            EXPECT_EQ(length(gr, 1, 2), 3.0);
        } else {
            EXPECT_EQ(gr, nullptr);
        }
    }
}

// The int limits themselves are numbers; one beyond them is not.
TEST(Reader, IntLimitsInTheHeaderAndTheEdgeLines) {
    fixture::graph_handle gr = graph_from_text("3 -2147483648 2\n0 1 1\n");
    ASSERT_NE(gr, nullptr);
    // 2147483648 does not fit an int, so the literal has a wider type and the field is widened for
    // the comparison. The value is not changed by this.
    EXPECT_EQ(gr->foumiliere, -2147483648);
    gr = graph_from_text("3 2147483647 2\n");
    ASSERT_NE(gr, nullptr);
    EXPECT_EQ(gr->foumiliere, 2147483647);
    // One step beyond either limit must fail as a header that lacks three integers, not wrap round
    // to a valid number.
    for (const char* header : {"3 2147483648 2\n", "3 -2147483649 2\n"}) {
        std::string diag;
        EXPECT_EQ(graph_from_text(header, &diag), nullptr) << header;
        EXPECT_EQ(diag, std::string("graphe.csv:1") + header_message) << header;
    }
    std::string diag;
    // On an edge line a number too large for int is still recognised as a number, so 2147483648
    // gets the range message and not the one about a malformed line.
    EXPECT_EQ(graph_from_text("3 0 2\n0 2147483647 1\n0 -2147483648 1\n0 2147483648 1\n", &diag),
              nullptr);
    EXPECT_EQ(diag,
              "graphe.csv:2: node numbers must lie in 0 .. 2: \"0 2147483647 1\"\n"
              "graphe.csv:3: node numbers must lie in 0 .. 2: \"0 -2147483648 1\"\n"
              "graphe.csv:4: node numbers must lie in 0 .. 2: \"0 2147483648 1\"\n");
}

TEST(Reader, FoodOutsideTheGraphIsKeptWithAWarning) {
    std::string diag;
    fixture::graph_handle gr = graph_from_text("3 7 5\n0 1 1\n", &diag);
    ASSERT_NE(gr, nullptr);
    EXPECT_EQ(gr->nourriture, 5);
    EXPECT_EQ(gr->foumiliere, 7);
    EXPECT_EQ(diag,
              "graphe.csv:1: warning: the food node 5 is outside 0 .. 2: no ant can reach it\n"
              "graphe.csv:1: warning: the anthill node is 7, but the ants start from node 0\n");
}

// What the reader accepts but a user would not expect is said on the
// diagnostic stream, the first few of each kind with their line numbers.
TEST(Reader, SurprisingInputIsPointedOut) {
    // Each case isolates one kind of warning. The length 3e9 exceeds 2147483647 on its own,
    // whereas 2e9 does so only when taken twice. Of the two negative lengths, 3 -> 2 stays
    // unmentioned because node 3 cannot be reached from node 0. A repeated pair is reported only
    // when its length differs: the second 3 is silent, the 5 is not. Of five self-loops three are
    // shown, then the total.
    const struct {
        const char* what;
        // A hex escape takes in all the hex digits that follow it, so the byte-order mark must
        // stay a separate literal from the "2" of the header, or its last escape would swallow
        // that digit.
        std::string text;
        std::string diag;
    } cases[] = {
        {"the anthill is not node 0", "3 2 1\n0 1 1\n",
         "graphe.csv:1: warning: the anthill node is 2, but the ants start from node 0\n"},
        {"the food cannot be reached", "4 0 3\n0 1 1\n2 3 1\n",
         "graphe.csv: warning: the food node 3 cannot be reached from node 0 along the edges: "
         "every ant will be lost\n"},
        {"a self-loop", "3 0 2\n0 1 1\n1 1 4\n1 2 1\n",
         "graphe.csv:3: warning: a self-loop on node 1: an ant that draws it is lost\n"},
        {"NaN and infinite lengths", "3 0 2\n0 1 nan\n0 2 inf\n1 2 -inf\n",
         "graphe.csv:2: warning: the length of 0 -> 1 is NaN: every choice from node 0 goes to "
         "node 0\n"
         "graphe.csv:3: warning: the length of 0 -> 2 is infinite: no ant takes it\n"
         "graphe.csv:4: warning: the length of 1 -> 2 is infinite: no ant takes it\n"},
        {"lengths between -1 and 1", "2 0 1\n0 1 0.5\n1 0 -0.25\n0 1 0\n0 1 2\n",
         "graphe.csv:2: warning: the length 0.5 of 0 -> 1 lies between -1 and 1: it is stored and "
         "drawn, but no ant takes it\n"
         "graphe.csv:3: warning: the length -0.25 of 1 -> 0 lies between -1 and 1: it is stored "
         "and drawn, but no ant takes it\n"
         "graphe.csv:4: warning: the length of 0 -> 1 is 0: it is no edge\n"},
        {"a negative length on a way to the food, and one off it", "4 0 2\n0 1 3\n1 2 -2\n3 2 -5\n",
         "graphe.csv:3: warning: the length -2 of 1 -> 2 is negative and lies on a way to the "
         "food: a walk through it can total 0 or less, and lose its ants\n"},
        {"lengths that leave the int range", "3 0 2\n0 1 3e9\n1 2 2e9\n",
         "graphe.csv:2: warning: the length 3e+09 of 0 -> 1 leaves the int range: every ant "
         "that takes it is lost\n"
         "graphe.csv:3: warning: the length 2e+09 of 1 -> 2 is so long that a walk taking it "
         "twice leaves the int range: such an ant is lost\n"},
        {"a long line without a newline at the end",
         "2 0 1\n0 1 2" + std::string(94, ' ') + "1 0 2",
         "graphe.csv:2: warning: line 2 is longer than 99 characters: read as 2 lines\n"},
        {"a pair given twice", "2 0 1\n0 1 3\n0 1 3\n0 1 5\n",
         "graphe.csv:4: warning: 0 -> 1 was given before with the length 3: the first stays\n"},
        {"many of one kind", "6 0 5\n0 5 1\n0 0 1\n1 1 1\n2 2 1\n3 3 1\n4 4 1\n",
         "graphe.csv:3: warning: a self-loop on node 0: an ant that draws it is lost\n"
         "graphe.csv:4: warning: a self-loop on node 1: an ant that draws it is lost\n"
         "graphe.csv:5: warning: a self-loop on node 2: an ant that draws it is lost\n"
         "graphe.csv: warning: 5 self-loops in all, the first 3 shown\n"},
        {"a byte-order mark at the start",
         "\xEF\xBB\xBF"
         "2 0 1\n0 1 2\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string diag;
        fixture::graph_handle gr = graph_from_text(c.text, &diag);
        EXPECT_NE(gr, nullptr);
        // Comparing the whole text also proves that no further warning slipped in. For the
        // byte-order mark the text must be empty.
        EXPECT_EQ(diag, c.diag);
    }
}

// The text is a std::string because one case holds a zero byte, which would end a C string early.
// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct refused_case {
    const char* name;
    std::string text;
    std::string diag;
};

// GoogleTest finds this through the namespace of its argument, so it must stay in the same
// namespace as refused_case. Without it a failure would print the raw bytes of the struct.
void PrintTo(const refused_case& c, std::ostream* os) {
    *os << c.name;
}

class ReaderRefusedFile : public ::testing::TestWithParam<refused_case> {};

TEST_P(ReaderRefusedFile, IsReportedOnTheDiagnosticStream) {
    std::string diag;
    EXPECT_EQ(graph_from_text(GetParam().text, &diag), nullptr);
    EXPECT_EQ(diag, GetParam().diag);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, ReaderRefusedFile,
    ::testing::Values(
        refused_case{"empty", "",
                     "graphe.csv:1: the file is empty: the first line must hold the node count, "
                     "the anthill node and the food node\n"},
        refused_case{"blanks_only", " \n\t\r\n",
                     "graphe.csv:1: the file is empty: the first line must hold the node count, "
                     "the anthill node and the food node\n"},
        refused_case{"two_header_fields", "\n3 0\n0 1 2\n",
                     std::string("graphe.csv:2") + header_message},
        // A CSV file whose first line holds words may be an edge list: the refusal says so.
        refused_case{"header_word", "nodes 0 1\n",
                     std::string("graphe.csv:1") + header_message +
                         "graphe.csv: it looks like an edge list with a header: read it with "
                         "--input-format edgelist, naming its ends with --from and --to\n"},
        refused_case{"header_commas", "3,0,2\n",
                     "graphe.csv:1: the first line must hold three integers: the node count, the "
                     "anthill node and the food node (fields are separated by blanks, not "
                     "commas)\n"},
        refused_case{"header_overflow", "99999999999 0 1\n",
                     std::string("graphe.csv:1") + header_message},
        refused_case{"zero_nodes", "0 0 0\n",
                     "graphe.csv:1: the node count is 0; a graph needs at least 1 node\n"},
        refused_case{"negative_nodes", "-4 0 0\n",
                     "graphe.csv:1: the node count is -4; a graph needs at least 1 node\n"},
        refused_case{"too_big", "2147483647 0 1\n",
                     "graphe.csv:1: a graph of 2147483647 nodes needs 70368744226816 MiB: not "
                     "enough memory\n"},
        refused_case{"commas", "3 0 2\n0,1,2.5\n1 2 x\n",
                     "graphe.csv:2: expected two node numbers and a length: \"0,1,2.5\" (fields "
                     "are separated by blanks, not commas)\n"
                     "graphe.csv:3: expected two node numbers and a length: \"1 2 x\"\n"},
        refused_case{"out_of_range", "3 0 2\n0 3 1\n-1 0 1\n0 99999999999 1\n",
                     "graphe.csv:2: node numbers must lie in 0 .. 2: \"0 3 1\"\n"
                     "graphe.csv:3: node numbers must lie in 0 .. 2: \"-1 0 1\"\n"
                     "graphe.csv:4: node numbers must lie in 0 .. 2: \"0 99999999999 1\"\n"},
        refused_case{"binary", std::string("2 0 1\n\x01\"\\\xff\0 1\n", 14),
                     "graphe.csv:2: expected two node numbers and a length: "
                     "\"\\x01\\\"\\\\\\xff\\x00 1\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reader, ReportsTwentyBadLinesThenTheCount) {
    std::string text = "2 0 1\n";
    for (int i = 0; i < 25; ++i) {
        text += "bad\n";
    }
    std::string diag;
    EXPECT_EQ(graph_from_text(text, &diag), nullptr);
    std::string expected;
    for (int line = 2; line < 22; ++line) {
        expected += "graphe.csv:" + std::to_string(line) +
                    ": expected two node numbers and a length: \"bad\"\n";
    }
    // The total covers the lines not shown, so the reader has to go on counting after it stops
    // printing.
    expected += "graphe.csv: 25 bad lines in all, the first 20 shown\n";
    EXPECT_EQ(diag, expected);
}

TEST(Reader, MissingFileAndDirectory) {
    fixture::scratch_dir dir;
    const std::string missing = dir / "graphe.csv";
    std::string out =
        fixture::capture_stdout([&] { EXPECT_EQ(main_create_graph(missing.c_str()), nullptr); });
    EXPECT_EQ(out, "non ouvert\n");
    // A directory needs its own check: on Linux fopen can open one for reading, and only the read
    // itself fails. The caller must see the same message and null as for a missing file.
    out =
        fixture::capture_stdout([&] { EXPECT_EQ(main_create_graph(dir.path().c_str()), nullptr); });
    EXPECT_EQ(out, "non ouvert\n");
}

TEST(Reader, HasEdgeTruncatesTowardZeroWithoutOverflow) {
    fixture::graph_handle gr = make_graph(2, 1, {});
    const double inf = std::numeric_limits<double>::infinity();
    // NaN, the infinities and values such as 3e9 have no int equivalent, and converting them would
    // be undefined behaviour. They must count as edges without a plain cast, while anything
    // strictly between -1 and 1 truncates to 0 and does not.
    const struct {
        double length;
        bool edge;
    } cases[] = {{2.9, true},  {0.7, false},  {-0.5, false}, {-1.5, true},         {-1.0, true},
                 {0.0, false}, {-0.0, false}, {1.0, true},   {std::nan(""), true}, {inf, true},
                 {-inf, true}, {3e9, true},   {-3e9, true},  {2147483647.5, true}};
    for (const auto& c : cases) {
        // Written straight into the matrix, so each value replaces the one before it, whatever
        // that was.
        gr->edges->data[0][1] = c.length;
        EXPECT_EQ(has_edge(gr, 0, 1) != 0, c.edge) << c.length;
    }
    gr->edges->data[0][1] = 2.9;
    // For lengths that fit an int the result is the truncated length itself, not just a yes or no:
    // 2.9 gives 2 and -1.5 gives -1.
    EXPECT_EQ(has_edge(gr, 0, 1), 2);
    gr->edges->data[0][1] = -1.5;
    EXPECT_EQ(has_edge(gr, 0, 1), -1);
    // Node 2 is one past the end of a two-node graph. Bad nodes and a null graph answer "no edge"
    // instead of reading outside the matrix.
    EXPECT_EQ(has_edge(gr, 0, 2), 0);
    EXPECT_EQ(has_edge(gr, -1, 0), 0);
    EXPECT_EQ(has_edge(nullptr, 0, 0), 0);
    // Nothing is checked afterwards: these two calls pass by returning without a crash.
    add_edge(gr, 5, 0, 3.0);  // outside the graph: ignored
    add_edge(nullptr, 0, 0, 3.0);
}

}  // namespace
}  // namespace colony
