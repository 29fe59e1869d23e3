// The picture of what the colony learned, read back by the real Graphviz:
// the edge set, the pen widths, the colours; and both pictures as SVG.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

#include "program_fixture.h"

namespace colony {
namespace {

struct drawn_edge {
    double length;
    double pheromone;
    double width;
    std::string color;
    std::string style;
};

// The edges of a DOT file as Graphviz reads them (dot -Tjson).
std::map<std::pair<int, int>, drawn_edge> read_edges(const std::string& dot_file) {
    const std::string json_file = dot_file + ".json";
    const std::string cmd = "dot -Tjson '" + dot_file + "' > '" + json_file + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const nlohmann::json doc = nlohmann::json::parse(read_file(json_file));
    std::map<std::pair<int, int>, drawn_edge> edges;
    for (const auto& e : doc["edges"]) {
        const int from = std::stoi(doc["objects"][e["tail"].get<int>()]["name"].get<std::string>());
        const int to = std::stoi(doc["objects"][e["head"].get<int>()]["name"].get<std::string>());
        drawn_edge d{};
        std::sscanf(e["label"].get<std::string>().c_str(), "%lf / %lf", &d.length, &d.pheromone);
        d.width = std::stod(e["penwidth"].get<std::string>());
        d.color = e["color"];
        d.style = e["style"];
        EXPECT_TRUE(edges.emplace(std::make_pair(from, to), d).second)
            << "twice: " << from << " -> " << to;
    }
    return edges;
}

using Picture = Program;

TEST_F(Picture, ShowsWhatTheColonyLearned) {
    // 3 is a dead end: the ants that enter it are lost, so 0 -> 3 stays
    // untouched. With this seed the colony's path is the shortest, 0 -> 2 -> 4.
    graph_file("5 0 4\n0 1 2\n1 4 2\n0 2 1\n2 4 2\n0 3 1\n3 3 1\n1 0 0.5\n");
    const program_run r =
        with("-s 7 -n 200 -r 0.3 --exact --pheromone-picture --no-view --no-draw --no-matrices");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_NE(r.out.find("shortest path is [0] [2] [4] \n"), std::string::npos) << r.out;
    // The console says where the picture is.
    EXPECT_NE(r.out.find("\nthe pheromone is drawn in pheromone.dot and pheromone.dot.png\n"),
              std::string::npos)
        << r.out;
    const auto edges = read_edges(work("pheromone.dot"));
    // Every edge the ants can take, once; 1 -> 0 (0.5) is no edge for them.
    std::set<std::pair<int, int>> pairs;
    for (const auto& [pair, e] : edges) {
        pairs.insert(pair);
    }
    EXPECT_EQ(pairs,
              (std::set<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}, {1, 4}, {2, 4}, {3, 3}}));
    // The untouched edges are thin and grey, the updated ones green; the path
    // both the colony and the exact search take is red and blue, and bold.
    const std::map<std::pair<int, int>, std::string> colours = {
        {{0, 3}, "grey70"},      {{3, 3}, "grey70"},   {{0, 1}, "forestgreen"},
        {{1, 4}, "forestgreen"}, {{0, 2}, "red:blue"}, {{2, 4}, "red:blue"}};
    for (const auto& [pair, colour] : colours) {
        SCOPED_TRACE(std::to_string(pair.first) + " -> " + std::to_string(pair.second));
        EXPECT_EQ(edges.at(pair).color, colour);
        EXPECT_EQ(edges.at(pair).style, colour == "red:blue" ? "bold" : "solid");
    }
    for (const auto& pair : {std::make_pair(0, 3), std::make_pair(3, 3)}) {
        EXPECT_EQ(edges.at(pair).width, 1.0);
        EXPECT_EQ(edges.at(pair).pheromone, 1.0);
    }
    // Stronger pheromone, wider pen, over the updated edges; the strongest is the widest.
    std::vector<drawn_edge> updated;
    for (const auto& [pair, e] : edges) {
        if (e.color != "grey70") {
            updated.push_back(e);
        }
    }
    ASSERT_GE(updated.size(), 3u);
    for (const drawn_edge& a : updated) {
        for (const drawn_edge& b : updated) {
            if (a.pheromone > b.pheromone + 0.005) {
                EXPECT_GT(a.width, b.width);
            }
        }
        EXPECT_GT(a.width, 1.0);
    }
    EXPECT_NE(read_file(work("pheromone.dot")).find("label=\"ants 200, rate 0.3, seed 7, lost "),
              std::string::npos);
    // Beneath the caption, what the colours and labels say.
    EXPECT_NE(read_file(work("pheromone.dot"))
                  .find("\\nedges: length / pheromone; green: walked to the food, the wider the "
                        "stronger; grey: never\\nred: the colony's path; dashed blue: the exact "
                        "path\""),
              std::string::npos);
    EXPECT_TRUE(is_png(work("pheromone.dot.png")));
    EXPECT_FALSE(file_exists(work("test2.dot")));
}

// A road graph's lengths are in the millions and its levels near 1 / L:
// the labels show them in three figures at any scale, so that they differ
// where the levels do, and none reads 0.
TEST_F(Picture, LevelsOfAnyScaleShowWhereTheyDiffer) {
    graph_file("4 0 3\n0 1 2000000\n1 3 3000000\n0 2 4000000\n2 3 1500000\n");
    const program_run r =
        with("--method mmas -s 3 -n 200 --pheromone-picture --no-view --no-draw --no-matrices");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto edges = read_edges(work("pheromone.dot"));
    std::set<double> levels;
    for (const auto& [pair, e] : edges) {
        EXPECT_GT(e.pheromone, 0.0) << pair.first << " -> " << pair.second;
        EXPECT_LT(e.pheromone, 1e-3);
        levels.insert(e.pheromone);
    }
    EXPECT_GE(levels.size(), 2u);
}

// The start is drawn once, as the start, where it is the food too; a food
// outside the graph is drawn nowhere.
TEST_F(Picture, TheEndsAreDrawnOnceAndOnlyWhereTheyAre) {
    for (const char* food : {"0", "5"}) {
        SCOPED_TRACE(food);
        graph_file(std::string("3 0 ") + food + "\n0 1 1\n1 2 1\n");
        with("-n 5 -r 0.5 -s 1 --pheromone-picture --no-draw --no-view --no-matrices");
        const std::string dot = read_file(work("pheromone.dot"));
        EXPECT_NE(dot.find("  0 [shape=invhouse, label=\"0\\nstart\"];\n"), std::string::npos)
            << dot;
        EXPECT_EQ(dot.find("doublecircle"), std::string::npos) << dot;
    }
}

TEST_F(Picture, TheColonysPathAndTheExactOneApart) {
    // One ant, sent the long way 0 -> 1 -> 3 by the seed; the shortest is 0 -> 2 -> 3.
    graph_file("4 0 3\n0 1 1\n1 3 8\n0 2 5\n2 3 1\n");
    const program_run r = with("-s 2 -n 1 -r 0.5 --exact --pheromone-picture --no-draw --no-view");
    ASSERT_NE(r.out.find("shortest path is [0] [1] [3]"), std::string::npos) << r.out;
    const auto edges = read_edges(work("pheromone.dot"));
    EXPECT_EQ(edges.at({0, 1}).color, "red");
    EXPECT_EQ(edges.at({1, 3}).style, "bold");
    EXPECT_EQ(edges.at({0, 2}).color, "blue");
    EXPECT_EQ(edges.at({2, 3}).style, "dashed");
}

TEST_F(Picture, BothPicturesAsSvgAndOpenedInOrder) {
    graph_file("4 0 3\n0 1 nan\n0 2 2\n1 3 -inf\n2 3 inf\n2 1 1\n");
    const program_run r = with("-s 1 -n 20 -r 0.5 --pheromone-picture --format=svg");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* picture : {"test2.dot.svg", "pheromone.dot.svg"}) {
        const std::string svg = read_file(work(picture));
        EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << picture;
        EXPECT_NE(svg.find("<svg"), std::string::npos) << picture;
        EXPECT_NE(svg.find("</svg>"), std::string::npos) << picture;
    }
    EXPECT_FALSE(file_exists(work("test2.dot.png")));
    EXPECT_EQ(read_file(viewer_log()), "test2.dot.svg\npheromone.dot.svg\n");
    // The special lengths are quoted in the labels, so the file parses.
    EXPECT_EQ(read_edges(work("pheromone.dot")).size(), 5u);
}

TEST_F(Picture, JsonListsThePictures) {
    graph_file("3 0 2\n0 1 2\n1 2 3\n");
    const nlohmann::json doc =
        nlohmann::json::parse(with("-s 1 -n 5 -r 0.5 --json --pheromone-picture --no-view").out);
    EXPECT_EQ(doc["files"], nlohmann::json::parse(R"(["le_plus_court_chemin.txt", "test2.dot",
        "test2.dot.png", "pheromone.dot", "pheromone.dot.png"])"));
}

}  // namespace
}  // namespace colony
