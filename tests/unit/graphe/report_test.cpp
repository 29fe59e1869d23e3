// The best path and its report: the scout's walk, the console lines, the
// result file and the drawing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphe/graphe.h"
#include "support.h"
#include "sys/sys.h"

namespace colony {
namespace {

using fixture::capture_stdout;
using fixture::make_graph;

// Builds graphs by hand, lays pheromone on chosen entries and checks what comes out at the end.
// The walk of shortest_path fills an ant with a path and a cost, export_shortest_path prints that
// path and writes it to a file, and create_graph_vis writes the DOT drawing. The walk heeds only
// entries marked as reinforced, so tests go through reinforce when they want an entry followed.
// Output files have relative names, which is why the fixture moves each test into a scratch
// directory.
const std::string kNoPath =
    "Aucun chemin ne peut \xc3\xaatre d\xc3\xa9"
    "fini\n";

// Sets a pheromone level as a successful walk leaves it: updated and marked.
void reinforce(graph g, int from, int to, double level) {
    g->pheromone->data[from][to] = level;
    // The level alone is not enough: without the mark the walk passes over the entry, however high
    // it is.
    mark_reinforced(g, from, to);
}

// top is the index of the last node, not a count, hence the + 1: a path holding just node 0 has
// top 0.
std::vector<int> path_of(frmi ant) {
    return std::vector<int>(ant->path->data, ant->path->data + ant->path->top + 1);
}

struct walk_case {
    const char* what;
    int num;
    int food;
    std::vector<fixture::edge_spec> edges;
    // Each item is ((from, to), level) and is handed to reinforce.
    std::vector<std::pair<std::pair<int, int>, double>> pheromone;
    std::vector<int> path;
    int cost;
};

class Report : public ::testing::Test {
  protected:
    // Given a null buffer, getcwd allocates one, which the destructor frees. dir_ is declared
    // before cwd_, so the directory exists by the time the body enters it.
    Report() : cwd_(getcwd(nullptr, 0)) { EXPECT_EQ(chdir(dir_.path().c_str()), 0); }
    ~Report() override {
        // Must happen here, before dir_ is destroyed, so that the process is not left standing in
        // the scratch directory.
        EXPECT_EQ(chdir(cwd_), 0);
        std::free(cwd_);
    }
    // Returns the console text and leaves result.txt in the current directory for the caller to
    // read. It expects the export to succeed, so the test of an unwritable file calls the export
    // directly.
    std::string report(graph gr) {
        return capture_stdout([&] { EXPECT_TRUE(export_shortest_path(gr, "result.txt")); });
    }
    fixture::scratch_dir dir_;
    char* cwd_;
};

TEST_F(Report, TheBestPathWalks) {
    // A walk ends on the food or once the path holds as many nodes as the graph. The cost is cut
    // to an integer at every addition, from the last move back: 1.6 gives 1, then 1 + 2.7 = 3.7
    // gives 3, where a plain sum of 4.3 would give 4. Likewise two loops of 2.5 cost 4, not 5. Two
    // moves of 2e9 would exceed the int range and stop at INT_MAX.
    const walk_case cases[] = {
        {"food at node 0", 3, 0, {{0, 1, 1}}, {{{0, 1}, 0.5}}, {0}, 0},
        {"one node", 1, 0, {}, {}, {0}, 0},
        {"one node, food elsewhere", 1, 4, {{0, 0, 3}}, {}, {0}, 0},
        {"nothing reinforced: node 0 again and again, its loop added each time",
         3,
         2,
         {{0, 0, 2.5}},
         {},
         {0, 0, 0},
         4},
        {"ties go to the lower node",
         4,
         3,
         {{0, 1, 1}, {0, 2, 1}, {1, 3, 1}, {2, 3, 5}},
         {{{0, 1}, 0.6}, {{0, 2}, 0.6}, {{1, 3}, 0.5}, {{2, 3}, 0.5}},
         {0, 1, 3},
         2},
        {"a reinforced entry of exactly 1.0 is taken like any other",
         4,
         3,
         {{0, 1, 1}, {0, 2, 1}, {1, 3, 1}, {2, 3, 7}},
         {{{0, 1}, 1.0}, {{0, 2}, 0.3}, {{1, 3}, 1.0}, {{2, 3}, 0.5}},
         {0, 1, 3},
         2},
        {"entries of 0.0 or below and NaN are never taken",
         4,
         3,
         {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}},
         {{{0, 1}, 0.0}, {{0, 2}, -1.0}, {{0, 3}, std::nan("")}},
         {0, 0, 0, 0},
         0},
        {"truncated from the last move back",
         3,
         2,
         {{0, 1, 2.7}, {1, 2, 1.6}},
         {{{0, 1}, 0.5}, {{1, 2}, 0.5}},
         {0, 1, 2},
         3},
        {"two nodes pointing at each other",
         4,
         3,
         {{0, 1, 1}, {1, 0, 1}},
         {{{0, 1}, 0.5}, {{1, 0}, 0.5}},
         {0, 1, 0, 1},
         3},
        {"a cost beyond the int range stays at its end",
         3,
         2,
         {{0, 1, 2e9}, {1, 2, 2e9}},
         {{{0, 1}, 0.5}, {{1, 2}, 0.5}},
         {0, 1, 2},
         INT_MAX},
    };
    for (const walk_case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture::graph_handle gr{create_graph(c.num, 0, c.food)};
        for (const auto& e : c.edges) {
            add_edge(gr, e.from, e.to, e.length);
        }
        for (const auto& [at, level] : c.pheromone) {
            reinforce(gr, at.first, at.second, level);
        }
        fixture::ant_handle ant{create_fourmi(c.num)};
        shortest_path(gr, ant, 0);
        EXPECT_EQ(path_of(ant), c.path);
        EXPECT_EQ(ant->distance, c.cost);
    }
}

// The walk follows what successful walks updated, whatever the value: a
// reinforcement that lands on exactly 1.0 counts, a level set otherwise does not.
TEST_F(Report, TheBestPathFollowsTheEntriesTheColonyUpdated) {
    fixture::graph_handle gr = make_graph(3, 1, {{0, 1, 10}, {0, 2, 1}});
    // Higher than any other level here, so a walk that looked at levels alone would go to node 2
    // and miss the food.
    gr->pheromone->data[0][2] = 5.0;  // never updated by a walk
    // A fixed seed makes the random choices of the ants the same on each run.
    program_random().seed(1);
    // Every ant goes 0 -> 1 or is lost at 2; each update is 0.9 * 1.0 + 1/10.
    EXPECT_LT(launch_colonization(gr, 1000, 0.1), 1000);
    // This is also the value every entry starts with, so the level cannot tell an updated entry
    // from an untouched one. Only the mark can.
    EXPECT_EQ(gr->pheromone->data[0][1], 1.0);
    fixture::ant_handle ant{create_fourmi(3)};
    shortest_path(gr, ant, 0);
    EXPECT_EQ(path_of(ant), (std::vector<int>{0, 1}));
    EXPECT_EQ(ant->distance, 10);
}

TEST_F(Report, FoundPathOnConsoleAndInFile) {
    fixture::graph_handle gr = make_graph(4, 3, {{0, 2, 2}, {2, 3, 5}, {0, 1, 1}});
    reinforce(gr, 0, 2, 0.4);
    reinforce(gr, 2, 3, 0.4);
    // Longer than the new text, so leftovers would show if the file were overwritten without being
    // emptied first.
    fixture::write_file("result.txt", "an older and much longer result than this one\n");
    // The console puts a blank after each node and ends with an empty line, while the file has
    // neither. The cost is 2 + 5 = 7.
    EXPECT_EQ(report(gr), "shortest path is [0] [2] [3] \nwith a cost of 7\n\n");
    EXPECT_EQ(fixture::read_file("result.txt"),
              "the shortest path is [0][2][3] with a cost of 7\n");
}

// A path through every node that ends on the food is a path, and so is the
// lone node of a one-node graph whose food it is.
TEST_F(Report, PathOfEveryNodeEndingOnTheFoodIsFound) {
    // The path fills up at three nodes just as it reaches the food, so a full path must not be
    // taken for a failed one.
    fixture::graph_handle gr = make_graph(3, 2, {{0, 1, 2}, {1, 2, 3}});
    reinforce(gr, 0, 1, 0.7);
    reinforce(gr, 1, 2, 0.7);
    EXPECT_EQ(report(gr), "shortest path is [0] [1] [2] \nwith a cost of 5\n\n");
    EXPECT_EQ(fixture::read_file("result.txt"),
              "the shortest path is [0][1][2] with a cost of 5\n");

    gr = make_graph(1, 0, {});
    EXPECT_EQ(report(gr), "shortest path is [0] \nwith a cost of 0\n\n");
    EXPECT_EQ(fixture::read_file("result.txt"), "the shortest path is [0] with a cost of 0\n");
}

TEST_F(Report, NoPath) {
    // Food 2 lies in the graph but no entry is reinforced, and food 9 does not exist. Both must
    // give the same report.
    for (int food : {2, 9}) {
        fixture::graph_handle gr = make_graph(3, food, {{0, 1, 2}, {1, 2, 3}});
        fixture::write_file("result.txt", "earlier\n");
        const std::string out = report(gr);
        EXPECT_EQ(out, kNoPath);
        // Counts bytes: 33 characters, two of them accented and two bytes long in UTF-8. The
        // literal is split after its last escape because the "f" that follows is a hex digit and
        // would be read as part of it.
        EXPECT_EQ(out.size(), 35u);
        // The earlier content is gone and only the opening words remain, without a newline.
        EXPECT_EQ(fixture::read_file("result.txt"), "the shortest path is ");
    }
}

TEST_F(Report, UnwritableFileIsReportedAndTheConsoleStillShowsThePath) {
    fixture::graph_handle gr = make_graph(2, 0, {});
    // A directory under the file's name makes opening it for writing fail even for root, whom
    // permission bits would not stop.
    ASSERT_EQ(mkdir("result.txt", 0755), 0);
    ::testing::internal::CaptureStderr();
    const std::string out =
        capture_stdout([&] { EXPECT_FALSE(export_shortest_path(gr, "result.txt")); });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "result.txt: cannot write: Is a directory\n");
    EXPECT_EQ(out, "shortest path is [0] \nwith a cost of 0\n\n");
}

TEST_F(Report, DotDescription) {
    fixture::graph_handle gr = make_graph(3, 2, {});
    EXPECT_TRUE(create_graph_vis(gr));
    EXPECT_EQ(fixture::read_file("test2.dot"), "digraph Test {\n}");
    // Set out of order on purpose: the drawing lists edges by start node, then by end node.
    gr->edges->data[2][0] = -2;
    gr->edges->data[0][2] = 0.5;
    gr->edges->data[0][1] = 3;
    gr->edges->data[1][1] = -0.0;  // not drawn
    gr->edges->data[1][0] = std::nan("");
    EXPECT_TRUE(create_graph_vis(gr));
    // The drawing goes by the stored length, not by has_edge: 0.5 is drawn although it truncates
    // to 0. NaN differs from zero and is drawn, while -0.0 equals zero and is left out.
    EXPECT_EQ(fixture::read_file("test2.dot"),
              "digraph Test {\n"
              "0->1[penwidth=2, label= 3.000000]\n"
              "0->2[penwidth=2, label= 0.500000]\n"
              "1->0[penwidth=2, label= nan]\n"
              "2->0[penwidth=2, label= -2.000000]\n"
              "}");
}

}  // namespace
}  // namespace colony
