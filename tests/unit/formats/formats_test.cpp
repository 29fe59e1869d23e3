// The readers' own parts: the format table, each row found again by its
// name and by its extensions, and an edge list's line cut into its fields
// as its writer meant them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "formats/formats.h"
#include "internal/edgelist.h"

namespace colony {
namespace {

// Every name and every extension leads back to its own row, and to no other.
TEST(FormatTable, EveryNameAndExtensionLeadsBackToItsRow) {
    std::set<std::string> names;
    std::set<std::string> extensions;
    for (const format_row& row : format_table()) {
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        input_format found = input_format::classic;
        ASSERT_TRUE(format_from_name(row.name, found)) << row.name;
        EXPECT_EQ(found, row.format) << row.name;
        EXPECT_EQ(&format_of(row.format), &row) << row.name;
        for (const char* e : row.extensions) {
            EXPECT_TRUE(extensions.insert(e).second) << e;
            EXPECT_EQ(format_for_file(std::string("dir.v2/graph.") + e), row.format) << e;
        }
        EXPECT_EQ(row.read == nullptr, row.format == input_format::classic) << row.name;
    }
    EXPECT_EQ(names.size(), input_format_names().size());
    input_format found = input_format::dot;
    EXPECT_FALSE(format_from_name("Dot", found));
    EXPECT_EQ(format_for_file("graph"), input_format::classic);
    EXPECT_EQ(format_for_file("graph.csv"), input_format::classic);
}

// The phrases the warnings give: a noun once for a run of rows that share it.
TEST(FormatTable, ThePhrasesNameTheRowsThatReadAnOption) {
    EXPECT_EQ(formats_reading_lengths(), "edge lists, DOT, GraphML, GML, GEXF and node-link files");
    EXPECT_EQ(formats_with(&format_row::name_attribute), "GraphML, GML, GEXF and node-link files");
    EXPECT_EQ(formats_with(&format_row::coordinates), "DIMACS graphs");
    EXPECT_EQ(formats_with(&format_row::whole_file), "GraphML, GEXF and node-link files");
}

// Tabs before semicolons before commas before blanks, quotes and a dict of
// attributes each one field, a last field left empty kept, a comment cut.
TEST(EdgeListFields, ALineIsCutAsItsWriterMeantIt) {
    const struct {
        const char* line;
        std::vector<std::string> fields;
    } cases[] = {
        {"a b 1", {"a", "b", "1"}},
        {"  a   b  ", {"a", "b"}},
        {"a b\t", {"a b", ""}},  // a tab makes the line tab-separated
        {"New York\tLos Angeles\t2790", {"New York", "Los Angeles", "2790"}},
        {"Youngstown, OH;Winchester, VA;250", {"Youngstown, OH", "Winchester, VA", "250"}},
        {"a, b ,3", {"a", "b", "3"}},
        {"\"Youngstown, OH\",\"Yankton, SD\",5", {"Youngstown, OH", "Yankton, SD", "5"}},
        {"\"say \"\"hi\"\"\",b,1", {"say \"hi\"", "b", "1"}},
        {"a b {'weight': 3, 'x': '#1'}", {"a", "b", "{'weight': 3, 'x': '#1'}"}},
        {"a,b,", {"a", "b", ""}},
        {"a b 2 # the rest", {"a", "b", "2"}},
        {"# only a comment", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> fields;
        std::string why;
        EXPECT_TRUE(formats::split_edge_line(c.line, fields, why)) << c.line << ": " << why;
        EXPECT_EQ(fields, c.fields) << c.line;
    }
    for (const auto& [line, said] :
         {std::pair<const char*, const char*>{"\"a,b,1", "a quote is not closed"},
          {"a b {'weight': 3", "a '{' is not closed"},
          {"\"a\"x,b,1", "a quoted field goes on after its closing quote"}}) {
        std::vector<std::string> fields;
        std::string why;
        EXPECT_FALSE(formats::split_edge_line(line, fields, why)) << line;
        EXPECT_EQ(why, said) << line;
    }
}

}  // namespace
}  // namespace colony
