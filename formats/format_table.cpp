// The format table: each format's name, extensions, words in messages,
// traits and reader, and what is found from them (a format by its name or
// a file's extension, the lists of formats that read an option).
#include <string>
#include <vector>

#include "internal/builder.h"

namespace colony {

namespace formats {

namespace {

// The && order matters: coordinates are read only after the graph itself has been read into the
// same builder, and a failure in either refuses the input. Without the coordinates option the
// graph's result alone decides.
bool read_dimacs_call(const read_call& c) {
    return read_dimacs(*c.text, c.shown, c.diag, c.b) &&
           (!c.options.coordinates ||
            read_coordinates(c.options.coordinates->c_str(), c.diag, c.b));
}
// The length attribute is passed on because it may name a column or a dict key. No self is passed,
// so an edge list reports nothing about itself.
bool read_edgelist_call(const read_call& c) {
    return read_edgelist(*c.text, c.shown, c.diag, c.options.length_attribute, c.b);
}
// Takes the open stream where the other readers here take *c.text, because cgraph parses from a
// FILE itself; c.in must therefore still stand at the start of the graph.
bool read_dot_call(const read_call& c) {
    return read_dot(c.in, c.shown, c.diag, c.options.length_attribute, c.b, c.self);
}
bool read_graphml_call(const read_call& c) {
    return read_graphml(*c.text, c.shown, c.diag, c.options.length_attribute,
                        c.options.name_attribute, c.b, c.self);
}
bool read_gml_call(const read_call& c) {
    return read_gml(*c.text, c.shown, c.diag, c.options.length_attribute, c.options.name_attribute,
                    c.b, c.self);
}
// Neither attribute option is passed on, which agrees with this format's row: a null length_is and
// a false name_attribute. Keep row and call in step when either changes.
bool read_pajek_call(const read_call& c) {
    return read_pajek(*c.text, c.shown, c.diag, c.b, c.self);
}
bool read_gexf_call(const read_call& c) {
    return read_gexf(*c.text, c.shown, c.diag, c.options.length_attribute, c.options.name_attribute,
                     c.b, c.self);
}
bool read_node_link_call(const read_call& c) {
    return read_node_link(*c.text, c.shown, c.diag, c.options.length_attribute,
                          c.options.name_attribute, c.b, c.self);
}

}  // namespace

}  // namespace formats

// Built once, on the first call, so references and pointers to its rows stay good afterwards. Rows
// are filled by position: a new field must go into every row at the same place. The classic row
// has a null reader, so test read before calling it, and it must stay first because format_of
// falls back to the front row.
const std::vector<format_row>& format_table() {
    using f = input_format;
    namespace r = formats;
    // A row a format; laid out by hand, a column a field.
    // clang-format off
    static const std::vector<format_row> rows = {
        // format, name, extensions, adjective, noun, length_is,
        //   name_attribute, coordinates, names_ends, whole_file, read
        {f::classic, "classic", {}, "classic", "files", nullptr,
            false, false, true, false, nullptr},
        {f::dimacs, "dimacs", {"gr"}, "DIMACS", "graphs", nullptr,
            false, true, false, false, r::read_dimacs_call},
        {f::edgelist, "edgelist", {"txt", "edges", "edgelist", "tsv"}, "edge", "lists",
            "the edge list's column or attribute",
            false, false, false, false, r::read_edgelist_call},
        {f::dot, "dot", {"gv", "dot"}, "DOT", "files", "the DOT attribute",
            false, false, true, false, r::read_dot_call},
        {f::graphml, "graphml", {"graphml"}, "GraphML", "files", "the GraphML key",
            true, false, true, true, r::read_graphml_call},
        {f::gml, "gml", {"gml"}, "GML", "files", "the GML edge key",
            true, false, true, false, r::read_gml_call},
        {f::pajek, "pajek", {"net"}, "Pajek", "files", nullptr,
            false, false, false, false, r::read_pajek_call},
        {f::gexf, "gexf", {"gexf"}, "GEXF", "files", "the GEXF attribute's title",
            true, false, true, true, r::read_gexf_call},
        {f::node_link, "node-link", {"json"}, "node-link", "files", "the node-link link's key",
            true, false, true, true, r::read_node_link_call},
    };
    // clang-format on
    return rows;
}

const format_row& format_of(input_format format) {
    for (const format_row& row : format_table()) {
        if (row.format == format) {
            return row;
        }
    }
    // Reached only for a value that has no row; the caller then gets the classic row rather than a
    // dangling reference.
    return format_table().front();
}

namespace {

// The rows' words as one phrase, a noun said once for a run of rows that
// share it: "edge lists, DOT, GraphML and node-link files".
std::string phrase_of(const std::vector<const format_row*>& rows) {
    std::string text;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (k > 0) {
            text += k + 1 == rows.size() ? " and " : ", ";
        }
        text += rows[k]->adjective;
        // The last-row test comes first so that rows[k + 1] is never read past the end. The
        // std::string compares the nouns' text, where two bare pointers would compare addresses.
        // For the rows with a length_is, "lists" differs from DOT's "files" and is written at
        // once, while "files" waits for the last: "edge lists, DOT, GraphML, GML, GEXF and
        // node-link files".
        if (k + 1 == rows.size() || std::string(rows[k + 1]->noun) != rows[k]->noun) {
            text += std::string(" ") + rows[k]->noun;
        }
    }
    return text;
}

}  // namespace

// The trait is a pointer to a bool member, so one loop serves every yes/no column; the coordinates
// column gives "DIMACS graphs". A trait no row has gives an empty string.
std::string formats_with(bool format_row::*trait) {
    std::vector<const format_row*> rows;
    for (const format_row& row : format_table()) {
        if (row.*trait) {
            rows.push_back(&row);
        }
    }
    return phrase_of(rows);
}

// Needs its own loop because length_is is text, not a bool: null marks a format that takes no
// length attribute.
std::string formats_reading_lengths() {
    std::vector<const format_row*> rows;
    for (const format_row& row : format_table()) {
        if (row.length_is != nullptr) {
            rows.push_back(&row);
        }
    }
    return phrase_of(rows);
}

const std::vector<const char*>& input_format_names() {
    static const std::vector<const char*> names = [] {
        std::vector<const char*> all;
        for (const format_row& row : format_table()) {
            all.push_back(row.name);
        }
        return all;
    }();
    return names;
}

// The match is exact, case included. When it fails, out is left as it was, so use it only after
// true.
bool format_from_name(const std::string& name, input_format& out) {
    for (const format_row& row : format_table()) {
        if (name == row.name) {
            out = row.format;
            return true;
        }
    }
    return false;
}

input_format format_for_file(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    // Without the npos test, dot + 1 would wrap to 0 and the whole name would count as the
    // extension: a file called just "gml" would be taken for GML. Case is kept, so "a.GML" matches
    // no row and falls to classic.
    const std::string extension = dot == std::string::npos ? "" : file.substr(dot + 1);
    for (const format_row& row : format_table()) {
        for (const char* e : row.extensions) {
            if (extension == e) {
                return row.format;
            }
        }
    }
    return input_format::classic;
}

}  // namespace colony
