// Files made to break a reader: nesting deeper than any writer's, a key of
// the wrong kind, a value nested a hundred thousand deep in a message, a
// count of nodes no file holds. Each is refused with its place, at once,
// and never brings the program down.
#include <gtest/gtest.h>

#include <string>

#include "program_fixture.h"

namespace colony {
namespace {

class Crafted : public Program {};

std::string repeated(const std::string& part, int times) {
    std::string text;
    for (int k = 0; k < times; ++k) {
        text += part;
    }
    return text;
}

TEST_F(Crafted, EachIsRefusedWithItsPlace) {
    const std::string deep_list = repeated("[", 100000) + repeated("]", 100000);
    const struct {
        const char* what;
        const char* file;
        std::string text;
        std::string said;  // the first line of standard error
    } cases[] = {
        {"GML lists 40,000 deep", "deep.gml",
         "graph [\n" + repeated("a [ ", 40000) + repeated("] ", 40000) + "\n]\n",
         "deep.gml:2: not a GML file: lists nested more than 100 deep"},
        {"GML lists just deep enough", "deep.gml",
         "graph [\n node [ id 0 ]\n node [ id 1 ]\n edge [ source 0 target 1 ]\n" +
             repeated("a [ ", 99) + repeated("] ", 99) + "\n]\n",
         ""},
        {"node-link \"directed\": 1", "g.json",
         R"({"directed": 1, "nodes": [{"id": 0}, {"id": 1}], "edges": []})",
         "g.json: \"directed\" is 1, not true or false"},
        {"node-link \"directed\": null", "g.json",
         R"({"directed": null, "nodes": [{"id": 0}, {"id": 1}], "edges": []})",
         "g.json: \"directed\" is null, not true or false"},
        {"node-link \"directed\": \"false\"", "g.json",
         R"({"directed": "false", "nodes": [{"id": 0}, {"id": 1}], "edges": []})",
         "g.json: \"directed\" is \"false\", not true or false"},
        {"a node-link length nested 100,000 deep", "g.json",
         R"({"directed": true, "nodes": [{"id": 0}, {"id": 1}], "edges": [{"source": 0, )"
         R"("target": 1, "weight": )" +
             deep_list + "}]}",
         "g.json: the weight of 0 -> 1 is not a finite number: " + repeated("[", 60) + "..."},
        {"a node-link source nested 100,000 deep", "g.json",
         R"({"directed": true, "nodes": [{"id": 0}, {"id": 1}], "edges": [{"source": )" +
             deep_list + R"(, "target": 1}]})",
         "g.json: edge 1 names a node that is not listed: " + repeated("[", 60) + "..."},
        {"Pajek vertices past the cap", "g.net", "*vertices 200000000\n",
         "g.net:1: the vertex count must lie in 0 .. 100000000"},
        {"a Pajek matrix, which is not read", "g.net", "*vertices 2\n*matrix\n0 1\n1 0\n",
         "g.net:2: *matrix is not read: only *vertices, *arcs and *edges are"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(work(c.file), c.text);
        const program_run r =
            with(std::string("--method as -n 1 --no-draw --from 0 --to 1 ") + c.file);
        if (c.said.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
        } else {  // said once, and nothing else
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_EQ(r.err, c.said + "\n");
        }
    }
}

// Two nodes of one name would be merged into one, and the graph and its
// exact path with them: each reader refuses them, with both places.
TEST_F(Crafted, DuplicateNamesAreRefusedWithBothPlaces) {
    const std::string graphml_head =
        "<?xml version=\"1.0\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n";
    const struct {
        const char* what;
        const char* file;
        std::string text;
        const char* options;
        const char* said;
    } cases[] = {
        {"GML labels", "two.gml",
         "graph [\n  node [ id 0 label \"a\" ]\n  node [ id 1 label \"a\" ]\n"
         "  edge [ source 0 target 1 ]\n]\n",
         "--from a --to a",
         "two.gml:3: node 1 is named a, as the node at line 2 is: a name must tell one node"},
        {"a GML label that is another node's id", "id.gml",
         "graph [\n  node [ id 0 label \"1\" ]\n  node [ id 1 ]\n  edge [ source 0 target 1 ]\n]\n",
         "--from 1 --to 0",
         "id.gml:3: node 1 is named 1, as the node at line 2 is: a name must tell one node"},
        {"node-link by --name-attribute", "n.json",
         R"({"directed": true, "nodes": [{"id": 0, "name": "x"}, {"id": 1, "name": "x"}], )"
         R"("edges": [{"source": 0, "target": 1}]})",
         "--name-attribute name --from x --to x",
         "n.json: node 2 (id 1) is named x, as node 1 is: a name must tell one node"},
        {"GraphML ids", "d.graphml",
         graphml_head +
             "<graph edgedefault=\"directed\">\n<node id=\"a\"/>\n<node id=\"a\"/>\n<node "
             "id=\"b\"/>\n<edge source=\"a\" target=\"b\"/>\n</graph>\n</graphml>\n",
         "--from a --to b", "d.graphml:5: the node id a is given again (first at line 4)"},
        {"GraphML by --name-attribute", "nm.graphml",
         graphml_head +
             "<key id=\"d0\" for=\"node\" attr.name=\"name\" attr.type=\"string\"/>\n<graph "
             "edgedefault=\"directed\">\n<node id=\"n0\"><data key=\"d0\">x</data></node>\n<node "
             "id=\"n1\"><data key=\"d0\">x</data></node>\n<edge source=\"n0\" "
             "target=\"n1\"/>\n</graph>\n</graphml>\n",
         "--name-attribute name --from x --to x",
         "nm.graphml:6: node n1 is named x, as the node at line 5 is: a name must tell one node"},
        {"GEXF by --name-attribute", "g.gexf",
         "<?xml version=\"1.0\"?>\n<gexf xmlns=\"http://gexf.net/1.3\" version=\"1.3\">\n<graph "
         "defaultedgetype=\"directed\">\n<nodes>\n<node id=\"0\" label=\"x\"/>\n<node id=\"1\" "
         "label=\"x\"/>\n</nodes>\n<edges>\n<edge id=\"0\" source=\"0\" "
         "target=\"1\"/>\n</edges>\n</graph>\n</gexf>\n",
         "--name-attribute label --from x --to x",
         "g.gexf: node 2 (id 1) is named x, as node 1 is: a name must tell one node"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(work(c.file), c.text);
        const program_run r =
            with(std::string("--method as -n 1 --no-draw ") + c.options + " " + c.file);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.said);
    }
}

// A UTF-8 byte-order mark, as some editors write it, is skipped by every
// reader; --name-attribute, which names nodes of GraphML, GEXF, GML and
// node-link files alone, is warned of where it does nothing.
TEST_F(Crafted, AByteOrderMarkIsSkippedAndANameAttributeWarnedOf) {
    const std::string bom = "\xEF\xBB\xBF";
    write_file(work("bom.gml"), bom +
                                    "graph [\n  node [ id 0 ]\n  node [ id 1 ]\n"
                                    "  edge [ source 0 target 1 weight 2 ]\n]\n");
    write_file(work("bom.net"), bom + "*vertices 2\n*arcs\n1 2 3\n");
    for (const auto& [file, cost] : {std::pair{"bom.gml", 2.0}, std::pair{"bom.net", 3.0}}) {
        SCOPED_TRACE(file);
        const std::string ends =
            std::string(file) == "bom.gml" ? "--from 0 --to 1" : "--from 1 --to 2";
        const program_run r =
            with("--method as -n 1 --no-draw --exact --json " + ends + " " + file);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("\"cost\":" + std::to_string(static_cast<int>(cost)) + ".0"),
                  std::string::npos);
    }
    write_file(work("g.csv"), "2 0 1\n0 1 1\n");
    EXPECT_EQ(with("--name-attribute name --method as -n 1 --no-draw g.csv").err,
              "colony: warning: --name-attribute has an effect on GraphML, GML, GEXF and "
              "node-link files alone\n");
}

// A CSV field's doubled quote is one quote of the name, as pandas writes it.
TEST_F(Crafted, ADoubledQuoteInACsvFieldIsOneQuote) {
    write_file(work("q.csv"), "source,target,weight\n\"say \"\"hi\"\"\",b,2\nb,c,3\n");
    const program_run r =
        with("--from 'say \"hi\"' --to c --method as -n 1 --no-draw --exact --json q.csv");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"("names":["say \"hi\"","b","c"])"), std::string::npos) << r.out;
}

// A Pajek file of many vertices that no line names reads them by their
// numbers, without a table of names: a million of them, and a path between
// two that an edge joins.
TEST_F(Crafted, PajekVerticesThatNoLineNamesAreNumbers) {
    write_file(work("g.net"), "*vertices 1000000\n*arcs\n999999 1000000 2.5\n");
    const program_run r =
        with("--method as -n 1 --no-draw --exact --json --from 999999 --to 1000000 g.net");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"nodes\":1000000"), std::string::npos);
    EXPECT_NE(r.out.find("\"cost\":2.5"), std::string::npos) << r.out.substr(0, 400);
    // Labelled and unlabelled vertices together: the labels, and the numbers.
    write_file(work("h.net"), "*vertices 3\n2 \"b\"\n2 \"B\"\n*arcs\n1 2\n2 3 4\n");
    const program_run h = with("--method as -n 1 --no-draw --exact --json --from 1 --to 3 h.net");
    ASSERT_EQ(h.status, 0) << h.err;
    EXPECT_NE(h.out.find(R"("names":["1","B","3"])"), std::string::npos) << h.out;
}

}  // namespace
}  // namespace colony
