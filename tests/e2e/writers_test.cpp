// Files as other tools write them, read through the real executable as
// their writers' own libraries read them: NetworkX's and pandas' files made
// by Debian's Python packages when they are installed (GraphML, edge lists,
// GML, Pajek, GEXF, node-link JSON, CSV), small fixtures of the other
// writers' forms (SNAP, KONECT, igraph, Graphviz) otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace colony {
namespace {

class Writers : public Program {
  protected:
    // Runs a Python script with Debian's interpreter in the work directory;
    // false when `module` is not installed there.
    bool python(const char* module, const std::string& script) {
        const std::string probe =
            "/usr/bin/python3 -c 'import " + std::string(module) + "' > /dev/null 2>&1";
        if (std::system(probe.c_str()) != 0) {
            return false;
        }
        write_file(io("writer.py"), script);
        const std::string cmd =
            "cd '" + work_.path() + "' && /usr/bin/python3 '" + io("writer.py") + "'";
        return std::system(cmd.c_str()) == 0;
    }

    // The exact path's document of a run on `file`.
    nlohmann::json exact(const std::string& args, const std::string& file,
                         program_run* r = nullptr) {
        const program_run run =
            with(args + " --method as -n 50 -s 1 --no-draw --exact --json " + file);
        if (r != nullptr) {
            *r = run;
        }
        EXPECT_EQ(run.status, 0) << run.err;
        return run.status == 0 ? nlohmann::json::parse(run.out)["exact"] : nlohmann::json();
    }
};

// NetworkX gives one attribute two keys when its values mix integers and
// decimals: both are the length.
TEST_F(Writers, NetworkxGraphmlWithMixedWeights) {
    if (!python("networkx",
                "import networkx as nx\n"
                "G = nx.Graph()\n"
                "G.add_edge('a', 'b', weight=1)\n"
                "G.add_edge('b', 'c', weight=2.5)\n"
                "G.add_edge('a', 'c', weight=4)\n"
                "nx.write_graphml(G, 'mixed.graphml')\n")) {
        GTEST_SKIP() << "python3-networkx is not installed (apt-get install python3-networkx)";
    }
    ASSERT_NE(read_file(work("mixed.graphml")).find("attr.type=\"double\""), std::string::npos);
    const nlohmann::json path = exact("--from a --to c", "mixed.graphml");
    EXPECT_EQ(path["cost"], 3.5);
    EXPECT_EQ(path["names"], (std::vector<std::string>{"a", "b", "c"}));
}

// NetworkX's write_edgelist writes each edge's attributes as a dict, "{}"
// when it has none; its write_weighted_edgelist the weight alone.
TEST_F(Writers, NetworkxEdgeLists) {
    if (!python("networkx",
                "import networkx as nx\n"
                "G = nx.DiGraph()\n"
                "G.add_edge('a', 'b', weight=3, colour='red, dark')\n"
                "G.add_edge('b', 'd', weight=0.5)\n"
                "G.add_edge('a', 'c')\n"
                "G.add_edge('c', 'd')\n"
                "nx.write_edgelist(G, 'dict.edgelist')\n"
                "G['a']['c']['weight'] = 1.25\n"
                "G['c']['d']['weight'] = 2\n"
                "nx.write_weighted_edgelist(G, 'weighted.edgelist')\n")) {
        GTEST_SKIP() << "python3-networkx is not installed (apt-get install python3-networkx)";
    }
    ASSERT_NE(read_file(work("dict.edgelist")).find("{}"), std::string::npos);
    // a -> c -> d costs 2 with lengths of 1, against 3.5 through b.
    EXPECT_EQ(exact("--from a --to d", "dict.edgelist")["cost"], 2.0);
    EXPECT_EQ(exact("--from a --to d --length-attribute colour", "weighted.edgelist")["cost"],
              3.25);
    // A key whose value is no number is refused with its line.
    write_file(work("bad.edgelist"), "a b {'weight': 'heavy'}\n");
    const program_run bad = with("--from a --to b -n 1 --method as --no-draw bad.edgelist");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err,
              "bad.edgelist:1: expected SOURCE TARGET [LENGTH] with a finite length: \"a b "
              "{'weight': 'heavy'}\"\n");
}

// GML, Pajek, GEXF and node-link JSON as NetworkX writes them, Les Miserables
// (undirected, weighted, named) and a small digraph: each read by its
// extension gives NetworkX's own shortest length, and the names as NetworkX
// has them.
TEST_F(Writers, NetworkxGmlPajekGexfAndNodeLink) {
    if (!python("networkx",
                "import json, networkx as nx\n"
                "M = nx.les_miserables_graph()\n"
                "D = nx.DiGraph()\n"
                "D.add_edge('a', 'b', weight=3.5)\n"
                "D.add_edge('b', 'c', weight=1)\n"
                "D.add_edge('a', 'c', weight=7)\n"
                "D.add_edge('c', 'a', weight=0.25)\n"
                "answers = {}\n"
                "for name, G, ends in (('m', M, ('Myriel', 'Napoleon')), ('m2', M, ('Cravatte', "
                "'Brujon')), ('d', D, ('a', 'c'))):\n"
                "    H = M if name == 'm2' else G\n"
                "    nx.write_gml(H, name + '.gml')\n"
                "    nx.write_pajek(H, name + '.net')\n"
                "    nx.write_gexf(H, name + '.gexf')\n"
                "    json.dump(nx.node_link_data(H), open(name + '.json', 'w'))\n"
                "    answers[name] = nx.shortest_path_length(H, *ends, weight='weight')\n"
                "json.dump(answers, open('answers.json', 'w'))\n")) {
        GTEST_SKIP() << "python3-networkx is not installed (apt-get install python3-networkx)";
    }
    const nlohmann::json answers = nlohmann::json::parse(read_file(work("answers.json")));
    const struct {
        const char* graph;
        const char* ends;
    } cases[] = {{"m", "--from Myriel --to Napoleon"},
                 {"m2", "--from Cravatte --to Brujon"},
                 {"d", "--from a --to c"}};
    for (const char* extension : {".gml", ".net", ".gexf", ".json"}) {
        for (const auto& c : cases) {
            const std::string file = std::string(c.graph) + extension;
            const nlohmann::json path = exact(c.ends, file);
            EXPECT_EQ(path["cost"], answers[c.graph]) << file;
        }
    }
    // The digraph's arcs keep their direction: c -> a is no way from a.
    EXPECT_EQ(exact("--from a --to c", "d.net")["names"],
              (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(exact("--from c --to b", "d.gexf")["cost"], 3.75);
}

// igraph keeps a GraphML node's name in a data key of its own ("v_name",
// attr.name "name") and a GML node's in "name": --name-attribute takes the
// names from it; a node without one is refused.
TEST_F(Writers, IgraphsNamesByTheNameAttribute) {
    write_file(work("i.graphml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
               "  <key id=\"v_name\" for=\"node\" attr.name=\"name\" attr.type=\"string\"/>\n"
               "  <key id=\"e_weight\" for=\"edge\" attr.name=\"weight\" "
               "attr.type=\"double\"/>\n"
               "  <graph id=\"G\" edgedefault=\"undirected\">\n"
               "    <node id=\"n0\"><data key=\"v_name\">Myriel</data></node>\n"
               "    <node id=\"n1\"><data key=\"v_name\">Napoleon</data></node>\n"
               "    <node id=\"n2\"><data key=\"v_name\">Cravatte</data></node>\n"
               "    <edge source=\"n0\" target=\"n2\"><data key=\"e_weight\">1</data></edge>\n"
               "    <edge source=\"n2\" target=\"n1\"><data key=\"e_weight\">2</data></edge>\n"
               "    <edge source=\"n0\" target=\"n1\"><data key=\"e_weight\">5</data></edge>\n"
               "  </graph>\n</graphml>\n");
    write_file(work("i.gml"),
               "Creator \"igraph version 0.10\"\nVersion 1\ngraph\n[\n  directed 0\n"
               "  node\n  [\n    id 0\n    name \"Myriel\"\n  ]\n"
               "  node\n  [\n    id 1\n    name \"Napoleon\"\n  ]\n"
               "  node\n  [\n    id 2\n    name \"Cravatte\"\n  ]\n"
               "  edge\n  [\n    source 0\n    target 2\n    weight 1\n  ]\n"
               "  edge\n  [\n    source 2\n    target 1\n    weight 2\n  ]\n"
               "  edge\n  [\n    source 0\n    target 1\n    weight 5\n  ]\n]\n");
    for (const char* file : {"i.graphml", "i.gml"}) {
        const nlohmann::json path =
            exact("--name-attribute name --from Myriel --to Napoleon", file);
        EXPECT_EQ(path["cost"], 3.0) << file;
        EXPECT_EQ(path["names"], (std::vector<std::string>{"Myriel", "Cravatte", "Napoleon"}))
            << file;
    }
    // Without it the GraphML's nodes are its ids; GML's fall back to their names.
    const program_run by_id = with(
        "--from Myriel --to Napoleon -n 1 --method as --no-draw "
        "i.graphml");
    EXPECT_EQ(by_id.status, 2);
    EXPECT_EQ(by_id.err, "colony: --from: no node 'Myriel' in i.graphml\n");
    EXPECT_EQ(exact("--from Myriel --to Napoleon", "i.gml")["cost"], 3.0);
    const program_run missing =
        with("--name-attribute label --from Myriel --to Napoleon -n 1 --no-draw i.gml");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "i.gml:6: node 0 has no label\n");
}

// pandas' CSV: an index column, quoted names holding commas, the columns
// named; read as an edge list, and a hint when it is taken for a classic file.
TEST_F(Writers, PandasCsv) {
    if (!python("pandas",
                "import pandas as pd\n"
                "df = pd.DataFrame({'weight': [5, 1, 1], 'note': ['x', 'y', 'z'],\n"
                "    'source': ['Youngstown, OH', 'Youngstown, OH', 'Zanesville'],\n"
                "    'target': ['Yankton, SD', 'Zanesville', 'Yankton, SD']})\n"
                "df.to_csv('roads.csv')\n"
                "df[['source', 'target']].to_csv('pairs.tsv', sep='\\t', index=False)\n")) {
        GTEST_SKIP() << "python3-pandas is not installed (apt-get install python3-pandas)";
    }
    program_run r;
    const nlohmann::json path = exact(
        "--input-format edgelist --from 'Youngstown, OH' --to 'Yankton, SD'", "roads.csv", &r);
    EXPECT_EQ(path["cost"], 2.0);
    EXPECT_EQ(path["names"],
              (std::vector<std::string>{"Youngstown, OH", "Zanesville", "Yankton, SD"}));
    EXPECT_NE(r.err.find("roads.csv:1: warning: skipped as a header naming the columns"),
              std::string::npos)
        << r.err;
    // Two columns named source and target, tab-separated: every length is 1.
    EXPECT_EQ(exact("--from 'Youngstown, OH' --to 'Yankton, SD'", "pairs.tsv")["cost"], 1.0);
    // Named on the command line without a format, a .csv whose first line
    // names columns is an edge list, and said to be one.
    program_run guessed;
    EXPECT_EQ(exact("--from 'Youngstown, OH' --to 'Yankton, SD'", "roads.csv", &guessed)["cost"],
              2.0);
    EXPECT_EQ(guessed.err.rfind("roads.csv: warning: its first line names columns: read as an "
                                "edge list (--input-format classic reads it as a classic file)\n",
                                0),
              0u)
        << guessed.err;
    // As a classic file, the refusal says what it looks like.
    const program_run classic = with("--input-format classic -n 1 -r 0.5 --no-draw roads.csv");
    EXPECT_EQ(classic.status, 1);
    EXPECT_NE(classic.err.find("roads.csv: it looks like an edge list with a header: read it "
                               "with --input-format edgelist"),
              std::string::npos)
        << classic.err;
}

// The edge lists of SNAP and KONECT, and the lines that are or are not headers.
TEST_F(Writers, EdgeListForms) {
    const struct {
        const char* what;
        std::string text;
        double cost;  // from a to c; 0: refused
        const char* err;
    } cases[] = {
        {"a two-column header", "source target\na b\nb c\n", 2.0,
         "g.txt:1: warning: skipped as a header naming the columns: \"source target\"\n"},
        {"SNAP's header, tab-separated", "FromNodeId\tToNodeId\na\tc\n", 1.0,
         "g.txt:1: warning: skipped as a header naming the columns: \"FromNodeId\tToNodeId\"\n"},
        {"KONECT's comments, a byte-order mark",
         "\xEF\xBB\xBF% sym unweighted\n% 2 3 3\na b\nb c\n", 2.0, ""},
        {"an edge on the first line is no header", "a b\nb c 4\n", 5.0, ""},
        {"a length that is not finite, first line", "a c nan\n", 0,
         "g.txt:1: expected SOURCE TARGET [LENGTH] with a finite length: \"a c nan\"\n"},
        {"a length beyond a double, first line", "a c 1e999\nb c 1\n", 0,
         "g.txt:1: expected SOURCE TARGET [LENGTH] with a finite length: \"a c 1e999\"\n"},
        {"a hexadecimal length", "a c 0x10\n", 0,
         "g.txt:1: expected SOURCE TARGET [LENGTH] with a finite length: \"a c 0x10\"\n"},
        {"a quote left open", "\"a,c,1\n", 0,
         "g.txt:1: expected SOURCE TARGET [LENGTH] with a finite length; a quote is not "
         "closed: \"\"a,c,1\"\n"},
        // A line whose length is a number is an edge, whatever its nodes are called.
        {"nodes named as columns, with a length", "node1 node2 1\nnode2 c 1\na node1 1\n", 3.0, ""},
        {"from and to as nodes", "from to 1\na from 1\nto c 1\n", 3.0, ""},
        {"a node named weight", "weight a 1\na c 1\n", 1.0, ""},
        {"an edge without its length, or a header?", "a,b,\na,c,1\n", 0,
         "g.txt:1: cannot tell whether this first line names the columns or is an edge: "
         "\"a,b,\"; remove it, or give every edge its length\n"},
        {"u v above names", "u v\na b\nb c\n", 0,
         "g.txt:1: cannot tell whether this first line names the columns or is an edge: \"u "
         "v\"; remove it, or give every edge its length\n"},
        {"the header twice", "source target\na b\nsource target\nb c\n", 0,
         "g.txt:1: warning: skipped as a header naming the columns: \"source target\"\n"
         "g.txt:3: the header again, in the middle of the edges: \"source target\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(work("g.txt"), c.text);
        const program_run r =
            with("--from a --to c --method as -n 20 -s 1 --no-draw --exact --json g.txt");
        EXPECT_EQ(r.err, c.err);
        if (c.cost == 0) {
            EXPECT_EQ(r.status, 1);
            continue;
        }
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(nlohmann::json::parse(r.out)["exact"]["cost"], c.cost);
    }
    // Two words above numbered edges: told from the data, a header.
    write_file(work("n.txt"), "start,end\n1,2\n2,3\n");
    const program_run numbered =
        with("--from 1 --to 3 --method as -n 20 -s 1 --no-draw --exact --json n.txt");
    ASSERT_EQ(numbered.status, 0) << numbered.err;
    EXPECT_EQ(numbered.err,
              "n.txt:1: warning: skipped as a header naming the columns: \"start,end\"\n");
    EXPECT_EQ(nlohmann::json::parse(numbered.out)["exact"]["cost"], 2.0);
}

// GraphML with a namespace prefix, as igraph's tests have it, and without
// edgedefault: read as directed, as GraphML says, and said once.
TEST_F(Writers, GraphmlForms) {
    write_file(work("ns.graphml"),
               "<?xml version=\"1.0\"?>\n"
               "<ns3:graphml xmlns:ns3=\"http://graphml.graphdrawing.org/xmlns\">\n"
               "<ns3:key id=\"w\" for=\"edge\" attr.name=\"weight\" attr.type=\"double\"/>\n"
               "<ns3:graph edgedefault=\"directed\">\n"
               "<ns3:node id=\"a\"/><ns3:node id=\"b\"/>\n"
               "<ns3:edge source=\"a\" target=\"b\"><ns3:data key=\"w\">2.5</ns3:data></ns3:edge>\n"
               "</ns3:graph></ns3:graphml>\n");
    program_run r;
    EXPECT_EQ(exact("--from a --to b", "ns.graphml", &r)["cost"], 2.5);
    EXPECT_EQ(r.err, "");
    write_file(work("plain.graphml"),
               "<graphml><key id=\"w\" for=\"edge\" attr.name=\"weight\"/><graph>"
               "<edge source=\"a\" target=\"b\"/><edge source=\"b\" target=\"c\"/></graph>"
               "</graphml>\n");
    EXPECT_EQ(exact("--from a --to c", "plain.graphml", &r)["cost"], 2.0);
    EXPECT_EQ(r.err,
              "plain.graphml: warning: the graph has no edgedefault: its edges are read as "
              "directed, as GraphML says (NetworkX and igraph read them both ways; --undirected "
              "does)\n");
    const program_run back =
        with("--from c --to a --method as -n 5 --no-draw --exact plain.graphml");
    EXPECT_NE(back.out.find("exact shortest path: none, the food cannot be reached"),
              std::string::npos)
        << back.out;
    // A length given twice on one edge, by two keys of the same name.
    write_file(work("twice.graphml"),
               "<graphml><key id=\"i\" for=\"edge\" attr.name=\"weight\" attr.type=\"long\"/>"
               "<key id=\"d\" for=\"edge\" attr.name=\"weight\" attr.type=\"double\"/>"
               "<graph edgedefault=\"directed\">\n<edge source=\"a\" target=\"b\">"
               "<data key=\"i\">1</data><data key=\"d\">2.5</data></edge></graph></graphml>\n");
    const program_run twice = with("--from a --to b -n 1 --method as --no-draw twice.graphml");
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.err, "twice.graphml:2: the weight of a -> b is given twice\n");
}

// DOT that Graphviz's own parser gives up on is refused with its message, not
// read in part; a Latin-1 file's names are read as UTF-8.
TEST_F(Writers, DotAsGraphvizReadsIt) {
    std::string chain = "digraph {";
    for (int k = 0; k < 2500; ++k) {
        chain += " n" + std::to_string(k) + " ->";
    }
    chain += " n2500 }\n";
    std::string nested = "digraph { a -> b [weight=5]; a -> c [weight=1]; ";
    for (int k = 0; k < 5000; ++k) {
        nested += "subgraph { ";
    }
    nested += "c -> b [weight=1] ";
    for (int k = 0; k < 5000; ++k) {
        nested += "} ";
    }
    nested += "}\n";
    for (const auto& [text, ends] :
         {std::pair{chain, "--from n0 --to n2500"}, std::pair{nested, "--from a --to b"}}) {
        write_file(work("g.gv"), text);
        const program_run r = with(std::string(ends) + " -n 5 --method as --no-draw --exact g.gv");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind("g.gv: not a DOT graph: memory exhausted", 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    write_file(work("l1.gv"), "digraph { charset=latin1; Z\xfcrich -> Bern [weight=2]; }\n");
    const nlohmann::json path = exact("--from Z\xc3\xbcrich --to Bern", "l1.gv");
    EXPECT_EQ(path["names"], (std::vector<std::string>{"Z\xc3\xbcrich", "Bern"}));
}

// Where any positive length is an edge, a classic walk counts by its plain
// sum: a walk beyond the int range is no lost ant.
TEST_F(Writers, TheClassicAntsOfANamedGraphSumInFloatingPoint) {
    write_file(work("g.txt"), "a b 2147483647\nb c 1\n");
    const program_run r = with("--from a --to c -n 20 -r 0.5 -s 1 --no-draw --json g.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["lost"], 0);
    EXPECT_EQ(doc["best_path"]["cost"], 2147483648.0);
}

}  // namespace
}  // namespace colony
