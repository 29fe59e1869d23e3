// End-to-end checks of the graphs people already have: edge lists, DIMACS,
// DOT and GraphML files read with their names, the start and the food chosen
// by name, and the classic file's header overridden.
#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "program_fixture.h"

namespace colony {
namespace {

// The end-to-end fixture under this file's name.
class Formats : public Program {};

TEST_F(Formats, EdgeListsAndDimacsFilesAreRead) {
    const struct {
        const char* what;
        const char* file;
        std::string text;
        const char* ends;
        std::vector<std::string> names;
        double cost;
    } cases[] = {
        {"NetworkX's weighted edge list, parallel edges keep the shortest",
         "g.edgelist",
         "Napoleon Myriel 1.5\nMyriel Valjean 0.5\nNapoleon Valjean 3\nValjean Javert 2\n"
         "Napoleon Myriel 1.2\n",
         "--from Napoleon --to Javert",
         {"Napoleon", "Myriel", "Valjean", "Javert"},
         3.7},
        {"a header row, commas, comments, UTF-8 and digits in names, missing lengths",
         "g.txt",
         "source,target,weight\n# a comment\nA1,Zo\xc3\xab,2\nZo\xc3\xab,42  # the rest\n"
         "A1,42,5\n",
         "--from A1 --to 42",
         {"A1", "Zo\xc3\xab", "42"},
         3.0},
        {"DIMACS: comments, nodes numbered from 1",
         "g.gr",
         "c a tiny road network\np sp 4 5\na 1 2 3\na 2 4 2\na 1 3 1\na 3 4 7\na 2 3 1\n",
         "--from 1 --to 4",
         {"1", "2", "4"},
         5.0},
        {"DIMACS: a byte-order mark, a length with its plus sign",
         "b.gr",
         "\xEF\xBB\xBFp sp 2 1\na 1 2 +3\n",
         "--from 1 --to 2",
         {"1", "2"},
         3.0},
        {"semicolons, as spreadsheets write them, where the names hold commas and blanks: "
         "the first line is an edge, not a header",
         "cities.txt",
         "Youngstown, OH;Winchester, VA;250\nWinchester, VA;Erie, PA;20\n"
         "Youngstown, OH;Erie, PA;300\n",
         "--from 'Youngstown, OH' --to 'Erie, PA'",
         {"Youngstown, OH", "Winchester, VA", "Erie, PA"},
         270.0},
        {"the format given, a negative length on the way",
         "graph.data",
         "0 1 2\n1 2 -1\n0 2 3\n",
         "--input-format edgelist --from 0 --to 2",
         {"0", "1", "2"},
         1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(work(c.file), c.text);
        const program_run r =
            with(std::string(c.ends) + " -n 100 -r 0.5 -s 1 --no-draw --exact --json " + c.file);
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json doc = nlohmann::json::parse(r.out);
        EXPECT_EQ(doc["exact"]["names"], c.names);
        EXPECT_EQ(doc["exact"]["cost"], c.cost);
        EXPECT_FALSE(doc.contains("matrices"));
    }
    // The console and the result file write the names.
    const program_run named =
        with("--from Napoleon --to Javert -n 100 -r 0.5 -s 1 --no-draw g.edgelist");
    EXPECT_EQ(named.out,
              "number of ants lost : 0\nshortest path is [Napoleon] [Myriel] [Valjean] [Javert] \n"
              "with a cost of 3.7\n\n");
    EXPECT_EQ(read_file(work("le_plus_court_chemin.txt")),
              "the shortest path is [Napoleon][Myriel][Valjean][Javert] with a cost of 3.7\n");
}

// Lengths below 1, as 1 / weight gives them, truncate to a distance of 0: a
// walk deposits by the plain sum of its lengths, so the pheromone stays
// finite, no ant is lost, and the report states the sum.
// The study's generators of scale-free, small-world and holed-grid graphs
// write classic files the reader takes without a word (no pair twice, no
// self-loop), the same for the same arguments, the food reached.
TEST_F(Formats, TheGeneratorsWriteSoundClassicFiles) {
    for (const char* kind : {"ba 80 3 1", "ws 80 4 0.1 2", "holes 9 0.1 3"}) {
        SCOPED_TRACE(kind);
        const std::string make = std::string("bash '" COLONY_EXAMPLES "/../scripts/graph.sh' ") +
                                 kind + " > '" + work("g.csv") + "'";
        ASSERT_EQ(std::system(make.c_str()), 0);
        const std::string first = read_file(work("g.csv"));
        ASSERT_EQ(std::system(make.c_str()), 0);
        EXPECT_EQ(read_file(work("g.csv")), first);
        const program_run r = with("-n 20 -r 0.5 -s 1 --exact --no-draw --no-matrices g.csv");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("exact shortest path is"), std::string::npos) << r.out;
    }
}

// The pair rule picks far pairs, not the farthest: each pair's hops are its
// BFS distance, its end is the lowest node at that distance from its start,
// its start is not among the lowest-numbered hundredth (the oldest hubs, a
// corner), and the rule gives the same pairs for the same graph and seed.
TEST_F(Formats, ThePairRulePicksFarPairsByTheirHops) {
    for (const char* kind : {"ba 400 2 1", "holes 20 0.1 3", "ws 300 4 0.1 2"}) {
        SCOPED_TRACE(kind);
        const std::string script = "bash '" COLONY_EXAMPLES "/../scripts/graph.sh' ";
        ASSERT_EQ(std::system((script + kind + " > '" + work("g.csv") + "'").c_str()), 0);
        const std::string pairs =
            script + "pairs '" + work("g.csv") + "' 3 7 > '" + work("pairs.txt") + "'";
        ASSERT_EQ(std::system(pairs.c_str()), 0);
        const std::string first = read_file(work("pairs.txt"));
        ASSERT_EQ(std::system(pairs.c_str()), 0);
        EXPECT_EQ(read_file(work("pairs.txt")), first);
        // The graph's edges, and each node's hops from a start by breadth first.
        std::istringstream lines(read_file(work("g.csv")));
        int n = 0;
        int anthill = 0;
        int food = 0;
        lines >> n >> anthill >> food;
        std::vector<std::vector<int>> next(static_cast<std::size_t>(n));
        for (int a = 0, b = 0, length = 0; lines >> a >> b >> length;) {
            next[static_cast<std::size_t>(a)].push_back(b);
        }
        const auto hops_from = [&](int start) {
            std::vector<int> hops(static_cast<std::size_t>(n), -1);
            std::vector<int> queue{start};
            hops[static_cast<std::size_t>(start)] = 0;
            for (std::size_t k = 0; k < queue.size(); ++k) {
                for (const int to : next[static_cast<std::size_t>(queue[k])]) {
                    if (hops[static_cast<std::size_t>(to)] < 0) {
                        hops[static_cast<std::size_t>(to)] =
                            hops[static_cast<std::size_t>(queue[k])] + 1;
                        queue.push_back(to);
                    }
                }
            }
            return hops;
        };
        std::istringstream picked(first);
        int count = 0;
        for (int from = 0, to = 0, hops = 0; picked >> from >> to >> hops; ++count) {
            EXPECT_GE(from, n / 100);
            const std::vector<int> h = hops_from(from);
            EXPECT_EQ(h[static_cast<std::size_t>(to)], hops) << from << " " << to;
            for (int v = 0; v < to; ++v) {
                EXPECT_NE(h[static_cast<std::size_t>(v)], hops) << "a lower node at " << hops;
            }
            EXPECT_GT(hops, 1);
        }
        EXPECT_EQ(count, 3);
    }
}

// The planar road-like generator: the same for the same arguments, a planar
// graph (at most 3V - 6 streets, and with none removed close to a
// triangulation's 3V - 6), its positions a bound the goal takes as it is.
TEST_F(Formats, TheDelaunayGeneratorWritesAPlanarRoadGraph) {
    const auto make = [&](const std::string& shares) {
        const std::string line = "COLONY_DELAUNAY='" COLONY_DELAUNAY "' bash '" COLONY_EXAMPLES
                                 "/../scripts/graph.sh' delaunay 200 7 '" +
                                 work("g.co") + "' " + shares + " > '" + work("g.gr") + "'";
        EXPECT_EQ(std::system(line.c_str()), 0);
        return read_file(work("g.gr"));
    };
    const auto streets = [](const std::string& text) {
        std::set<std::pair<int, int>> pairs;
        std::istringstream lines(text);
        std::string tag;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            int a = 0;
            int b = 0;
            if (fields >> tag >> a >> b && tag == "a") {
                pairs.insert({std::min(a, b), std::max(a, b)});
            }
        }
        return pairs.size();
    };
    const std::string whole = make("0 0");
    EXPECT_LE(streets(whole), 3u * 200 - 6);
    EXPECT_GE(streets(whole), 3u * 200 - 6 - 40);  // less only the hull's missing sides
    const std::string first = make("");
    EXPECT_EQ(make(""), first);
    EXPECT_LT(streets(first), streets(whole));
    const program_run r = with(
        "--coordinates g.co --from 1 --to 200 --heuristic goal --method mmas"
        " -n 200 -s 1 --exact --no-draw --json g.gr");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_TRUE(doc["exact"]["found"].get<bool>());
}

TEST_F(Formats, FractionalLengthsCountAsTheyAre) {
    write_file(work("g.txt"), "s a 0.2\na t 0.3\ns t 0.9\nt s 0.1\n");
    const program_run r = with("--from s --to t -n 200 -r 0.3 -s 1 --no-draw --json g.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["lost"], 0);
    EXPECT_EQ(doc["best_path"]["names"], (std::vector<std::string>{"s", "a", "t"}));
    EXPECT_EQ(doc["best_path"]["cost"], 0.2 + 0.3);
    const program_run console =
        with("--from s --to t -n 200 -r 0.3 -s 1 --no-draw --matrices g.txt");
    EXPECT_EQ(console.out.find("inf"), std::string::npos) << console.out;
    EXPECT_EQ(console.out.find("nan"), std::string::npos) << console.out;
    EXPECT_NE(console.out.find("shortest path is [s] [a] [t] \nwith a cost of 0.5\n"),
              std::string::npos)
        << console.out;
}

TEST_F(Formats, NamedFormatsRefuseWhatTheyCannotRead) {
    const struct {
        const char* file;
        std::string text;
        const char* args;
        int status;
        const char* err;
    } cases[] = {
        {"g.gr", "p sp 3 2\na 1 2 1\na 2 5 1\n", "--from 1 --to 3", 1,
         "g.gr:3: the nodes of an arc must lie in 1 .. 3\n"},
        {"g.gr", "p sp 3 3\na 1 2 1\na 2 3 1\n", "--from 1 --to 3", 1,
         "g.gr:3: the problem line declares 3 arcs; the file has 2\n"},
        {"g.gr", "a 1 2 1\n", "--from 1 --to 2", 1,
         "g.gr:1: expected an arc \"a FROM TO LENGTH\" after the problem line, with a finite "
         "length\n"},
        {"g.txt", "a b 1\nb c nan\n", "--from a --to c", 1,
         "g.txt:2: expected SOURCE TARGET [LENGTH] with a finite length: \"b c nan\"\n"},
        {"g.gr", "p sp 2 1\np sp 2 1\na 1 2 1\n", "--from 1 --to 2", 1,
         "g.gr:2: expected one problem line \"p sp NODES ARCS\"\n"},
        {"g.gr", "c only a comment\n", "--from 1 --to 2", 1,
         "g.gr: no problem line \"p sp NODES ARCS\"\n"},
        {"g.gr", "p sp 2 1\n", "--from 1 --to 2", 1,
         "g.gr:1: the problem line declares 1 arc; the file has 0\n"},
        // Each number of an arc is a whole word: nothing is read from a part of one.
        {"g.gr", "p sp 2 1\na 1 2 2,5\n", "--from 1 --to 2", 1,
         "g.gr:2: expected an arc \"a FROM TO LENGTH\" after the problem line, with a finite "
         "length\n"},
        {"g.gr", "p sp 2 1\na 1 2 0x10\n", "--from 1 --to 2", 1,
         "g.gr:2: expected an arc \"a FROM TO LENGTH\" after the problem line, with a finite "
         "length\n"},
        {"g.gr", "p sp 2 1\na 1 2 1e-3x\n", "--from 1 --to 2", 1,
         "g.gr:2: expected an arc \"a FROM TO LENGTH\" after the problem line, with a finite "
         "length\n"},
        {"g.gr", "p sp 2 1\na 1 2 1 junk\n", "--from 1 --to 2", 1,
         "g.gr:2: expected an arc \"a FROM TO LENGTH\" after the problem line, with a finite "
         "length\n"},
        {"g.txt", "a b 1\n", "", 2,
         "colony: --from and --to are missing: they name the anthill and the food of an "
         "edgelist graph\nTry 'colony --help'.\n"},
        {"g.txt", "a b 1\n", "--to b", 2,
         "colony: --from is missing: it names the anthill of an edgelist graph\n"
         "Try 'colony --help'.\n"},
        {"g.gv", "digraph { anthill=a; a -> b }", "", 2,
         "colony: --to is missing: it names the food of a dot graph that does not name its "
         "own\nTry 'colony --help'.\n"},
        {"g.txt", "a b 1\n", "--from a --to z", 2, "colony: --to: no node 'z' in g.txt\n"},
        {"graphe.csv", "3 0 2\n0 1 1\n1 2 1\n", "--from 5", 2,
         "colony: --from: no node '5' in graphe.csv\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        write_file(work(c.file), c.text);
        const program_run r = with(std::string(c.args) + " -n 1 -r 0.5 --no-draw " + c.file);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    // Missing ends are said before the file is read, where the file cannot name them.
    program_run r = with("--to b -n 1 -r 0.5 --no-draw absent.txt");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("colony: --from is missing", 0), 0u) << r.err;
    // A directory is not a graph, in any format; standard input is named so.
    std::system(("mkdir '" + work("dir") + "'").c_str());
    for (const char* format : {"classic", "edgelist", "dimacs", "dot", "graphml"}) {
        SCOPED_TRACE(format);
        r = with(std::string("--input-format ") + format + " --from 1 --to 2 -n 1 -r 0.5 dir");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "dir: cannot open: Is a directory\n");
    }
    how h;
    h.args = "--input-format edgelist --from a --to c -n 1 -r 0.5 --no-draw -";
    h.answers = "a b 1\n";
    r = run_with(h);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "colony: --to: no node 'c' in standard input\n");
}

// What a file holds beyond the graph that is read is said, not dropped
// without a word; a NUL byte, which would cut a name, refuses the file.
TEST_F(Formats, WhatIsNotReadIsSaid) {
    const struct {
        const char* file;
        std::string text;
        int status;
        std::string err;
    } cases[] = {
        {"g.gv", "digraph { a -> b } digraph { c -> d }", 0,
         "g.gv: warning: only the first graph is read; the others are ignored\n"},
        {"g.gv", "digraph { a -> b } trailing {", 0,
         "g.gv: warning: what follows the graph is ignored: it is no DOT\n"},
        {"g.graphml",
         "<graphml><graph edgedefault='directed'><node id='a'/><node id='b'/><edge source='a' "
         "target='b'/></graph>"
         "<graph/></graphml>",
         0, "g.graphml: warning: only the first graph is read; the others are ignored\n"},
        // The food is node 1 once the start is node 0, and cannot be reached.
        {"g.txt", "b a 1\n", 0,
         "g.txt: warning: b cannot be reached from a along edges of positive length: every ant "
         "will be lost\n"},
        {"g.txt", std::string("a b 1\nb c\0d 1\n", 13), 1,
         "g.txt:2: a NUL byte, which no name or number holds\n"},
        {"g.gr", std::string("p sp 2 1\na 1 2 1\0\n", 19), 1,
         "g.gr:2: a NUL byte, which no name or number holds\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        write_file(work(c.file), c.text);
        const program_run r =
            with(std::string("--method as -n 1 -s 1 --no-draw --no-matrices --from ") +
                 (std::string(c.file) == "g.gr" ? "1 --to 2 " : "a --to b ") + c.file);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
    }
    // A name Graphviz cannot scan: the page says so in the program's words.
    write_file(work("long.txt"), "a " + std::string(20000, 'x') + " 1\n");
    const program_run r = with("--method as -n 1 -s 1 --no-draw --no-matrices --from a --to " +
                               std::string(20000, 'x') + " --html page.html long.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "page.html: the graph is not drawn: a node's name of 20000 bytes is longer "
              "than Graphviz reads\n");
    EXPECT_NE(read_file(work("page.html")).find("longer than Graphviz reads"), std::string::npos);
}

// --length-attribute names the lengths in every format whose rows say it
// has them (GML, GEXF and node-link too, where the warning once said it did
// nothing), and is warned of where a format has none.
TEST_F(Formats, TheLengthAttributeIsTakenWhereverAFormatHasLengths) {
    const char* warning =
        "colony: warning: --length-attribute has an effect on edge lists, DOT, GraphML, GML, "
        "GEXF and node-link files alone\n";
    const struct {
        const char* file;
        const char* text;
        bool read;
    } cases[] = {
        {"g.txt", "a b 7\n", true},
        {"g.gv", "digraph { a -> b [w=7] }\n", true},
        {"g.graphml",
         "<graphml><key id=\"k\" for=\"edge\" attr.name=\"w\"/><graph edgedefault=\"directed\">"
         "<node id=\"a\"/><node id=\"b\"/><edge source=\"a\" target=\"b\"><data key=\"k\">7"
         "</data></edge></graph></graphml>\n",
         true},
        {"g.gml",
         "graph [ directed 1 node [ id 0 label \"a\" ] node [ id 1 label \"b\" ] edge [ source 0 "
         "target 1 w 7 ] ]\n",
         true},
        {"g.gexf",
         "<gexf xmlns=\"http://gexf.net/1.3\" version=\"1.3\"><graph defaultedgetype=\"directed\">"
         "<attributes class=\"edge\"><attribute id=\"0\" title=\"w\" type=\"double\"/>"
         "</attributes><nodes><node id=\"a\"/><node id=\"b\"/></nodes><edges><edge source=\"a\" "
         "target=\"b\"><attvalues><attvalue for=\"0\" value=\"7\"/></attvalues></edge></edges>"
         "</graph></gexf>\n",
         true},
        {"g.json",
         "{\"directed\": true, \"nodes\": [{\"id\": \"a\"}, {\"id\": \"b\"}], \"links\": "
         "[{\"source\": \"a\", \"target\": \"b\", \"w\": 7}]}\n",
         true},
        {"g.net", "*vertices 2\n1 \"a\"\n2 \"b\"\n*arcs\n1 2 7\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        write_file(work(c.file), c.text);
        const program_run r = with(std::string("--length-attribute w --from a --to b --method as "
                                               "-n 1 -s 1 --no-draw --exact --json ") +
                                   c.file);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(nlohmann::json::parse(r.out)["exact"]["cost"], 7.0);
        EXPECT_EQ(r.err, c.read ? "" : warning);
    }
}

// GraphML as XML readers read it: every text of a data element, GraphML's
// own elements alone (yEd's <y:edge> is none), a node's data given twice
// refused as an edge's is, and a mixed graph's undirected edge changed both ways.
TEST_F(Formats, GraphmlAsXmlReadersReadIt) {
    const std::string head =
        "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\" "
        "xmlns:y=\"http://www.yworks.com/xml/graphml\">"
        "<key id=\"w\" for=\"edge\" attr.name=\"weight\"/>"
        "<key id=\"x\" for=\"node\" attr.name=\"x\"/><key id=\"y\" for=\"node\" "
        "attr.name=\"y\"/>";
    write_file(work("c.graphml"), head +
                                      "<graph edgedefault=\"directed\">"
                                      "<edge source=\"a\" target=\"b\"><data key=\"w\">1<!-- c "
                                      "-->0</data></edge>"
                                      "<y:edge source=\"a\" target=\"b\"/></graph></graphml>\n");
    const program_run r =
        with("--from a --to b --method as -n 5 -s 1 --no-draw --exact --json c.graphml");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["exact"]["cost"], 10.0);
    EXPECT_EQ(nlohmann::json::parse(r.out)["edges"], 1);
    EXPECT_EQ(r.err, "");
    write_file(work("t.graphml"), head +
                                      "<graph edgedefault=\"directed\"><node id=\"a\"><data "
                                      "key=\"x\">0</data><data key=\"x\">1</data><data "
                                      "key=\"y\">0</data></node><edge source=\"a\" "
                                      "target=\"b\"/></graph></graphml>\n");
    const program_run twice = with("--from a --to b --method as -n 1 --no-draw t.graphml");
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.err, "t.graphml:1: the position of node a is given twice\n");
    // a - b - d short, a - c - d long, and one directed edge d -> a.
    write_file(work("m.graphml"),
               head +
                   "<graph edgedefault=\"undirected\">"
                   "<edge source=\"a\" target=\"b\"/><edge source=\"b\" target=\"d\"/>"
                   "<edge source=\"a\" target=\"c\"><data key=\"w\">5</data></edge>"
                   "<edge source=\"c\" target=\"d\"><data key=\"w\">5</data></edge>"
                   "<edge source=\"d\" target=\"a\" directed=\"true\"/></graph></graphml>\n");
    write_file(work("m.changes"), "0 d b closed\n");
    const program_run mixed = with(
        "--from a --to d --method as -n 20 -s 1 --no-draw --exact --json --changes m.changes "
        "m.graphml");
    ASSERT_EQ(mixed.status, 0) << mixed.err;
    const nlohmann::json doc = nlohmann::json::parse(mixed.out);
    EXPECT_EQ(doc["changes"][0]["changes"],
              nlohmann::json::parse(R"([{"from":"d","to":"b","length":"closed"}])"));
    EXPECT_EQ(doc["changes"][0]["optimum"], 10.0);  // b -> d is closed too
}

// yEd's groups: a group node holds a graph of its own, whose nodes and edges
// are the file's too (as NetworkX reads them: 9 nodes here), under the
// file's edgedefault where the nested graph has none, however deep.
TEST_F(Formats, GraphmlGroupsAreReadWithTheirNodes) {
    std::string nested;
    for (int depth = 0; depth < 3000; ++depth) {
        nested += "<node id=\"d" + std::to_string(depth) + "\"><graph id=\"g" +
                  std::to_string(depth) + "\">";
    }
    for (int depth = 0; depth < 3000; ++depth) {
        nested += "</graph></node>";
    }
    write_file(work("y.graphml"),
               "<?xml version=\"1.0\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\" "
               "xmlns:y=\"http://www.yworks.com/xml/graphml\">\n"
               "<key id=\"d0\" for=\"edge\" attr.name=\"weight\"/>\n"
               "<graph id=\"G\" edgedefault=\"directed\">\n"
               "<node id=\"n0\"/>\n"
               "<node id=\"n1\" yfiles.foldertype=\"group\">\n"
               " <graph id=\"n1:\">\n"
               "  <node id=\"n1::n0\"/><node id=\"n1::n1\"/>\n"
               "  <node id=\"n1::n2\"><graph id=\"n1::n2:\" edgedefault=\"undirected\">\n"
               "   <node id=\"n1::n2::n0\"/><node id=\"n1::n2::n1\"/>\n"
               "   <edge source=\"n1::n2::n0\" target=\"n1::n2::n1\"/>\n"
               "  </graph></node>\n"
               "  <edge source=\"n1::n0\" target=\"n1::n2::n0\"><data key=\"d0\">2</data></edge>\n"
               " </graph>\n"
               "</node>\n"
               "<node id=\"n2\"/><node id=\"n3\"/>\n"
               "<edge source=\"n0\" target=\"n1::n0\"/>\n"
               "<edge source=\"n1::n2::n1\" target=\"n3\"/>\n"
               "</graph>\n</graphml>\n");
    const program_run r =
        with("--from n0 --to n3 -n 50 -r 0.5 -s 1 --no-draw --exact --json y.graphml");
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["nodes"], 9);
    EXPECT_EQ(doc["exact"]["names"],
              (std::vector<std::string>{"n0", "n1::n0", "n1::n2::n0", "n1::n2::n1", "n3"}));
    EXPECT_EQ(doc["exact"]["cost"], 5.0);
    // Groups 3,000 deep: read without recursion, each group a node.
    write_file(work("deep.graphml"),
               "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"><graph "
               "edgedefault=\"directed\"><node id=\"a\"/><node id=\"b\"/><edge source=\"a\" "
               "target=\"b\"/>" +
                   nested + "</graph></graphml>\n");
    const program_run deep = with("--from a --to b -n 5 -r 0.5 -s 1 --no-draw --json deep.graphml");
    ASSERT_EQ(deep.status, 0) << deep.err;
    EXPECT_EQ(nlohmann::json::parse(deep.out)["nodes"], 3002);
}

// A file of an extension the program does not know is read as a classic
// file only when it starts as one; the default graphe.csv is always classic.
TEST_F(Formats, UnknownExtensionsAreSaid) {
    for (const char* file : {"g.mtx", "g.lgl", "g.ncol", "g.xyz"}) {
        write_file(work(file), "graph [\n  node [ id 0 ]\n]\n");
        const program_run r = with(std::string("-n 1 -r 0.5 --no-draw ") + file);
        EXPECT_EQ(r.status, 2) << file;
        EXPECT_EQ(r.err, "colony: " + std::string(file) + ": unknown graph format '" +
                             std::string(file).substr(1) +
                             "': give --input-format\nTry 'colony "
                             "--help'.\n");
    }
    write_file(work("g.dat"), chain_graph);
    const program_run classic = with("-n 5 -r 0.5 -s 1 --no-draw --no-matrices g.dat");
    EXPECT_EQ(classic.status, 0) << classic.err;
    EXPECT_NE(classic.out.find("shortest path is [0] [1] [2] \n"), std::string::npos);
    // Not named, graphe.csv stays classic whatever its first line says.
    graph_file("source,target,weight\na,b,1\n");
    const program_run plain = with("-n 1 -r 0.5 --no-draw");
    EXPECT_EQ(plain.status, 1);
    EXPECT_NE(plain.err.find("it looks like an edge list with a header"), std::string::npos)
        << plain.err;
}

// For the classic file, --from and --to override the header: the walks start
// at --from, and the nodes are written by the numbers of the file.
TEST_F(Formats, FromAndToOverrideTheClassicHeader) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    const program_run r =
        with("--from 3 --to 7 -n 100 -r 0.5 -s 1 --no-draw --no-matrices --exact");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("exact shortest path is [3] [5] [4] [7] \nwith a cost of 7\n"),
              std::string::npos)
        << r.out;
}

// --undirected: every edge goes both ways, but an ant never goes straight
// back along the edge it came by (unless it is the node's only one), so on a
// chain every walk goes forward: the reverse edges keep their 1.0. The
// drawing is an undirected graph with the names, which the real dot renders.
TEST_F(Formats, UndirectedGraphsDoNotBounce) {
    write_file(work("chain.txt"), "a b 1\nb c 1\nc d 1\n");
    const program_run r =
        with("--undirected --from a --to d -n 100 -r 0.5 -s 1 --no-view --matrices chain.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("pheromone matrix \n    0    1    2    3    \n    - - - - -\n"
                         "0 | 1.00 0.67 1.00 1.00 \n1 | 1.00 1.00 0.67 1.00 \n"
                         "2 | 1.00 1.00 1.00 0.67 \n3 | 1.00 1.00 1.00 1.00 \n"
                         "0 = a\n1 = b\n2 = c\n3 = d\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("shortest path is [a] [b] [c] [d] \nwith a cost of 3\n"),
              std::string::npos);
    EXPECT_EQ(read_file(work("test2.dot")),
              "graph Test {\n0 [label=\"a\"];\n1 [label=\"b\"];\n2 [label=\"c\"];\n"
              "3 [label=\"d\"];\n0--1[penwidth=2, label=\"1\"]\n1--2[penwidth=2, label=\"1\"]\n"
              "2--3[penwidth=2, label=\"1\"]\n}");
    EXPECT_TRUE(file_exists(work("test2.dot.png")));
    // A classic file's edges are directed: the option is said to do nothing.
    write_file(work("graphe.csv"), "2 0 1\n0 1 1\n");
    EXPECT_EQ(with("--undirected -n 1 -r 0.5 --no-draw").err,
              "colony: warning: --undirected has no effect on a classic file, whose edges are "
              "directed\n");
}

// DOT files, through Graphviz's own parser: the program's own test2.dot and
// what the real dot writes of it read the same; an undirected graph with a
// subgraph, quoted names and attributes, an HTML-like label, and its ends as
// graph attributes; a length that is no number, and a syntax error.
TEST_F(Formats, DotFilesAreReadByGraphviz) {
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    ASSERT_EQ(with("-n 10 -r 0.5 -s 1 --no-view").status, 0);
    for (const char* format : {"canon", "dot"}) {
        const std::string command = std::string("dot -T") + format + " '" + work("test2.dot") +
                                    "' > '" + work(std::string(format) + ".gv") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    for (const char* file : {"test2.dot", "canon.gv", "dot.gv"}) {
        SCOPED_TRACE(file);
        const nlohmann::json doc = nlohmann::json::parse(
            with(std::string("--length-attribute label --from 0 --to 7 -n 10 -r 0.5 -s 1 "
                             "--no-draw --exact --json ") +
                 file)
                .out);
        EXPECT_EQ(doc["edges"], 15);
        EXPECT_EQ(doc["exact"]["cost"], 11.0);
        EXPECT_EQ(doc["exact"]["names"], (std::vector<std::string>{"0", "2", "1", "4", "7"}));
    }
    write_file(work("u.gv"),
               "graph G { anthill=\"s\"; food=\"t\";\n"
               "  subgraph cluster_a { s -- a [weight=2]; }\n"
               "  a -- t [weight=1.5, label=<<b>x</b>>];\n"
               "  s -- \"b c\" [weight=\"4\"]; \"b c\" -- t [weight=0.5]\n}\n");
    const program_run u = with("-n 100 -r 0.5 -s 1 --no-draw --exact u.gv");
    ASSERT_EQ(u.status, 0) << u.err;
    EXPECT_NE(u.out.find("exact shortest path is [s] [a] [t] \nwith a cost of 3.5\n"),
              std::string::npos)
        << u.out;
    const nlohmann::json back = nlohmann::json::parse(
        with("--from t --to s -n 100 -r 0.5 -s 1 --no-draw --exact --json u.gv").out);
    EXPECT_EQ(back["exact"]["names"], (std::vector<std::string>{"t", "a", "s"}));  // undirected
    write_file(work("bad.gv"), "digraph { a -> b [weight=x] }");
    program_run bad = with("--from a --to b -n 1 -r 0.5 bad.gv");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "bad.gv: the weight of a -> b is not a finite number: 'x'\n");
    write_file(work("bad.gv"), "digraph { a -> }");
    bad = with("--from a --to b -n 1 -r 0.5 bad.gv");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "bad.gv: not a DOT graph: syntax error in line 1 near '}'\n");
}

// GraphML, through pugixml: a file as NetworkX's write_graphml writes it
// (undirected, a weight key), a directed one with two edge keys and its ends
// as graph data, and a mixed one where one edge goes both ways; then what is
// refused, located by line.
TEST_F(Formats, GraphmlFilesAreRead) {
    const std::string head =
        "<?xml version='1.0' encoding='utf-8'?>\n"
        "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n";
    const struct {
        const char* what;
        std::string text;
        const char* args;
        std::vector<std::string> names;
        double cost;
    } cases[] = {
        {"NetworkX, undirected, walked against the order written",
         head + "  <key id=\"d0\" for=\"edge\" attr.name=\"weight\" attr.type=\"double\" />\n"
                "  <graph edgedefault=\"undirected\">\n"
                "    <node id=\"Napoleon\" />\n    <node id=\"Myriel\" />\n"
                "    <node id=\"Valjean\" />\n    <node id=\"Javert\" />\n"
                "    <edge source=\"Napoleon\" target=\"Myriel\">\n"
                "      <data key=\"d0\">1.5</data>\n    </edge>\n"
                "    <edge source=\"Napoleon\" target=\"Valjean\">\n"
                "      <data key=\"d0\">3.0</data>\n    </edge>\n"
                "    <edge source=\"Myriel\" target=\"Valjean\">\n"
                "      <data key=\"d0\">0.5</data>\n    </edge>\n"
                "    <edge source=\"Valjean\" target=\"Javert\">\n"
                "      <data key=\"d0\">2.0</data>\n    </edge>\n  </graph>\n</graphml>\n",
         "--from Javert --to Napoleon",
         {"Javert", "Valjean", "Myriel", "Napoleon"},
         4.0},
        {"two edge keys, the second chosen, its default, the ends as graph data",
         head + "<key id=\"w\" for=\"edge\" attr.name=\"weight\"/>\n"
                "<key id=\"c\" for=\"edge\" attr.name=\"cost\"><default>10</default></key>\n"
                "<key id=\"a\" for=\"graph\" attr.name=\"anthill\"/>\n"
                "<key id=\"f\" for=\"graph\" attr.name=\"food\"/>\n"
                "<graph edgedefault=\"directed\"><data key=\"a\">s</data><data key=\"f\">t</data>\n"
                "<edge source=\"s\" target=\"m\"><data key=\"w\">1</data>"
                "<data key=\"c\">2</data></edge>\n"
                "<edge source=\"m\" target=\"t\"><data key=\"w\">1</data>"
                "<data key=\"c\">2</data></edge>\n"
                "<edge source=\"s\" target=\"t\"><data key=\"w\">1</data></edge>\n"
                "</graph></graphml>\n",
         "--length-attribute cost",
         {"s", "m", "t"},
         4.0},
        {"directed by default, one edge both ways, no length key",
         head +
             "<graph edgedefault=\"directed\">\n<node id=\"a\"/><node id=\"b\"/><node id=\"c\"/>\n"
             "<edge source=\"b\" target=\"a\"/>\n<edge source=\"c\" target=\"b\" "
             "directed=\"false\"/>\n"
             "</graph></graphml>\n",
         "--from a --to c",
         {},
         0.0},
        {"the same file, walked the ways it allows",
         head +
             "<graph edgedefault=\"directed\">\n<node id=\"a\"/><node id=\"b\"/><node id=\"c\"/>\n"
             "<edge source=\"b\" target=\"a\"/>\n<edge source=\"c\" target=\"b\" "
             "directed=\"false\"/>\n"
             "</graph></graphml>\n",
         "--from c --to a",
         {"c", "b", "a"},
         2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(work("g.graphml"), c.text);
        const program_run r =
            with(std::string(c.args) + " -n 100 -r 0.5 -s 1 --no-draw --exact --json g.graphml");
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json doc = nlohmann::json::parse(r.out);
        EXPECT_EQ(doc["exact"]["found"], !c.names.empty());
        if (!c.names.empty()) {
            EXPECT_EQ(doc["exact"]["names"], c.names);
            EXPECT_EQ(doc["exact"]["cost"], c.cost);
        }
    }
    const struct {
        std::string text;
        const char* err;
    } refused[] = {
        {head + "<graph>\n<edge source=\"a\" target=\"b\">\n</graph></graphml>\n",
         "g.graphml:5: not a GraphML file: Start-end tags mismatch\n"},
        {head + "<key id=\"d0\" for=\"edge\" attr.name=\"weight\"/>\n<graph>\n"
                "<edge source=\"a\" target=\"b\"><data key=\"d0\">inf</data></edge>\n"
                "</graph></graphml>\n",
         "g.graphml:5: the weight of a -> b is not a finite number: 'inf'\n"},
        {head + "<graph>\n<edge source=\"a\"/>\n</graph></graphml>\n",
         "g.graphml:4: an edge needs a source and a target\n"},
        {"<graph><edge source=\"a\" target=\"b\"/></graph>\n",
         "g.graphml: not a GraphML file: no <graphml> element holding a <graph>\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        write_file(work("g.graphml"), c.text);
        const program_run r = with("--from a --to b -n 1 -r 0.5 --no-draw g.graphml");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace colony

namespace colony {
namespace {

// The page's node boxes: x, y for each node, y downwards.
std::vector<std::pair<double, double>> page_nodes(const std::string& page) {
    const std::string open = "<script id=\"colony-data\" type=\"application/json\">";
    const std::size_t at = page.find(open);
    const std::size_t end = page.find("</script>", at);
    std::vector<std::pair<double, double>> nodes;
    if (at == std::string::npos || end == std::string::npos) {
        return nodes;
    }
    const nlohmann::json data =
        nlohmann::json::parse(page.substr(at + open.size(), end - at - open.size()));
    for (const nlohmann::json& n : data["nodes"]) {
        nodes.emplace_back(n["x"].get<double>(), n["y"].get<double>());
    }
    return nodes;
}

// Positions as each format gives them: DIMACS coordinate files, GraphML's x
// and y, DOT's pos; the page draws the graph at them, with no layout program
// (none is on PATH here).
TEST_F(Formats, PositionsAreReadAndDrawnWhereTheFileSays) {
    // a (0, 0) -> b (100, 0) -> c (100, 100), and a -> c.
    write_file(work("g.gr"), "p sp 3 3\na 1 2 1\na 2 3 1\na 1 3 5\n");
    write_file(work("g.co"), "c positions\np aux sp co 3\nv 1 0 0\nv 2 100 0\nv 3 100 100\n");
    write_file(work("g.graphml"),
               "<graphml><key id=\"x\" for=\"node\" attr.name=\"x\"/>"
               "<key id=\"y\" for=\"node\" attr.name=\"y\"/><graph edgedefault=\"directed\">\n"
               "<node id=\"1\"><data key=\"x\">0</data><data key=\"y\">0</data></node>\n"
               "<node id=\"2\"><data key=\"x\">100</data><data key=\"y\">0</data></node>\n"
               "<node id=\"3\"><data key=\"x\">100</data><data key=\"y\">100</data></node>\n"
               "<edge source=\"1\" target=\"2\"/><edge source=\"2\" target=\"3\"/>"
               "<edge source=\"1\" target=\"3\"/></graph></graphml>\n");
    write_file(work("g.gv"),
               "digraph { 1 [pos=\"0,0\"]; 2 [pos=\"100,0!\"]; 3 [pos=\"100,100\"]; "
               "1 -> 2; 2 -> 3; 1 -> 3 }\n");
    for (const char* file : {"g.gr --coordinates g.co", "g.graphml", "g.gv"}) {
        SCOPED_TRACE(file);
        how h;
        h.args =
            std::string("--from 1 --to 3 --method as -n 20 -s 1 --no-draw --html p.html ") + file;
        h.path = "/nonexistent";
        const program_run r = run_with(h);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::vector<std::pair<double, double>> nodes = page_nodes(read_file(work("p.html")));
        ASSERT_EQ(nodes.size(), 3u);
        EXPECT_LT(nodes[0].first, nodes[1].first);  // b right of a
        EXPECT_EQ(nodes[1].first, nodes[2].first);  // c above b
        EXPECT_GT(nodes[1].second, nodes[2].second);
        EXPECT_EQ(nodes[0].second, nodes[1].second);
    }
    // Positions that cannot be had are refused with their line.
    const struct {
        const char* file;
        std::string text;
        const char* args;
        const char* err;
    } refused[] = {
        {"c.co", "p aux sp co 4\nv 1 0 0\n", "g.gr --coordinates c.co",
         "c.co:1: the coordinates are of 4 nodes; the graph has 3\n"},
        {"c.co", "p aux sp co 3\nv 1 0 0\nv 2 1 1\n", "g.gr --coordinates c.co",
         "g.gr: node 3 has no position, where others have one\n"},
        {"c.co", "p aux sp co 3\nv 1 0 inf\n", "g.gr --coordinates c.co",
         "c.co:2: expected a position \"v ID X Y\" of finite numbers after the problem line\n"},
        {"c.co", "p aux sp co 3\nv 1 0 0\nv 1 2 2\n", "g.gr --coordinates c.co",
         "c.co:3: node 1 is given a position twice\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        write_file(work(c.file), c.text);
        const program_run r =
            with(std::string("--from 1 --to 3 --method as -n 5 --no-draw ") + c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
    }
    // DOT's positions as Graphviz reads them: blanks after the comma
    // (graph-tool), what follows the second number ignored (miles.dot); one
    // that still cannot be read, or a node without one, is a warning that
    // drops them, never a refusal.
    const struct {
        std::string text;
        bool placed;
        const char* err;
    } dot_forms[] = {
        {"digraph { 1 [pos=\"166.67, 19.9\"]; 3 [pos=\" 0 , 1\"]; 1 -> 3 }\n", true, ""},
        {"digraph { 1 [pos=\"-106.5,211.0)\"]; 3 [pos=\"1,2,3\"]; 1 -> 3 }\n", true, ""},
        {"digraph { 1 [pos=\"0,nan\"]; 3 [pos=\"1,1\"]; 1 -> 3 }\n", false,
         "h.gv: warning: the position of node 1 is not two finite numbers x,y: '0,nan'; the "
         "graph is read without positions\n"},
        {"digraph { 1 [pos=\"0,0\"]; 1 -> 3 }\n", false,
         "h.gv: warning: node 3 has no position, where others have one; the graph is read "
         "without positions\n"},
    };
    for (const auto& c : dot_forms) {
        SCOPED_TRACE(c.text);
        write_file(work("h.gv"), c.text);
        const program_run r =
            with("--from 1 --to 3 --method as --heuristic goal -n 5 --no-draw --json h.gv");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.err);
        // The straight line's scale is there where the nodes have positions.
        EXPECT_EQ(nlohmann::json::parse(r.out)["goal_bounds"].contains("scale"), c.placed);
    }
    graph_file(chain_graph);
    EXPECT_EQ(with("--coordinates g.co -n 1 -r 0.5 --no-draw").err,
              "colony: warning: --coordinates has an effect on DIMACS graphs alone\n");
}

}  // namespace
}  // namespace colony
