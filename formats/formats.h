// The graph files people have, read into the network: the classic format,
// which keeps every rule it has, and DIMACS, edge lists, DOT, GraphML, GML,
// Pajek, GEXF and node-link JSON over a private builder (internal/builder.h),
// one file per format, as is a graph a program holds in memory. This layer
// owns what a file means (its nodes, its ends, its lengths) and every message
// about a file; it shares only the network it reads and the options that say
// how to read it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "network/network.h"

namespace colony {

// ---- the classic format: classic.cpp ---------------------------------------

// Reads a graph file in the classic format. `name` is used in the messages
// written to `diag`. A graph that needs more memory than `memory_limit` bytes
// (0: the memory available, MemAvailable) is refused; `with_matrices` counts
// the two matrices of the classic record in that. Nothing when the file is
// refused.
std::optional<network> read_network(std::FILE* in, const char* name, std::FILE* diag,
                                    std::uint64_t memory_limit = 0, bool with_matrices = false);

// Opens and reads the graph file ("-": standard input), "non ouvert" on
// `console` (nowhere when null) when it cannot be opened; every problem is
// described on standard error.
std::optional<network> load_network_file(const char* filename, std::FILE* console,
                                         bool with_matrices = false);

// ---- the other formats: formats.cpp, with one file per format ---------------

// Says on `diag` that a classic graph of num nodes, held with the two N x N
// matrices of the classic record, needs more memory than there is, as the
// reader says it of a graph too large.
void report_record_too_large(std::FILE* diag, const char* name, int num);

// The formats a graph file can be in: the program's own (classic), DIMACS
// shortest-path files (.gr), edge lists (.txt, .edges, .edgelist, .tsv),
// Graphviz DOT (.gv, .dot), GraphML (.graphml), GML (.gml), Pajek (.net),
// GEXF (.gexf) and NetworkX's node-link JSON (.json).
enum class input_format { classic, dimacs, edgelist, dot, graphml, gml, pajek, gexf, node_link };

namespace formats {
struct read_call;  // what a reader is given (format_table.cpp)
}

// ---- the format table: format_table.cpp -------------------------------------

// One row of the format table: everything the program knows of a format.
// The dispatch, --input-format, the help, the completion and the warnings
// of options a format does not read all come from these rows.
struct format_row {
    input_format format;
    const char* name;                     // as --input-format takes it
    std::vector<const char*> extensions;  // without their dot; the first is the usual one
    // As a list of formats names it, an adjective and its noun: "edge"
    // "lists", "DOT" "files", "DIMACS" "graphs".
    const char* adjective;
    const char* noun;
    // What --length-attribute names in it, or null where it takes none.
    const char* length_is;
    bool name_attribute;  // --name-attribute names its nodes
    bool coordinates;     // --coordinates gives its nodes' positions
    bool names_ends;      // the file may name its anthill and food
    bool whole_file;      // parsed whole, NUL bytes and all (XML, JSON)
    // The reader (null for classic, read by its own reader).
    bool (*read)(const formats::read_call& call);
};
const std::vector<format_row>& format_table();
const format_row& format_of(input_format format);

// The formats whose rows have `trait`, as a phrase: "edge lists, DOT,
// GraphML and node-link files", "DIMACS graphs".
std::string formats_with(bool format_row::*trait);
std::string formats_reading_lengths();

bool format_from_name(const std::string& name, input_format& out);
// The formats' names, as --input-format takes them, in the table's order.
const std::vector<const char*>& input_format_names();
input_format format_for_file(const std::string& file);

// The format of a graph file named on the command line when no
// --input-format is given: by its extension; a .csv whose first line names
// columns (as pandas writes one) is an edge list, said in `note`; a file of
// an extension the program does not know whose first line is not a classic
// one is refused, with why in `refusal`. Any other file is classic.
struct format_choice {
    input_format format = input_format::classic;
    std::string note;     // a warning to give, without its line end
    std::string refusal;  // why the file is not read, or empty
};
format_choice format_for_named_file(const std::string& file);

// How a graph file of a named format is read: its format, and the anthill
// and the food by name (or by the number written in the file).
struct input_options {
    input_format format = input_format::classic;
    std::optional<std::string> from;
    std::optional<std::string> to;
    bool undirected = false;  // every edge usable both ways
    std::string length_attribute =
        "weight";  // the edge list's column, DOT's and GraphML's attribute
    std::optional<std::string> coordinates;  // DIMACS: the coordinate file of the nodes' positions
    // The node attribute that names the nodes (GraphML, GEXF, GML, node-link);
    // empty: the format's own names (ids, GML's labels).
    std::string name_attribute;
    // A graph read for itself, not for a run: an end that neither the options
    // nor the file name is the first node, where a run's reading refuses
    // the file.
    bool ends_optional = false;
};

// Reads a file of a format other than classic ("-": standard input). Every edge
// given is an edge; the ants take those of positive length; parallel edges
// keep the shortest; self-loops are dropped with a warning; a length that is
// not a finite number refuses the file, with FILE:LINE. The start becomes
// node 0 and the nodes keep their names. Nothing, with `status` 1 for a
// refused file or 2 for a usage error (no --from or --to, a node that does
// not exist), each said on `diag`.
std::optional<network> load_named_graph(const char* filename, const input_options& options,
                                        std::FILE* diag, int& status);

// Reads the graph file in the options' format, the one way every caller
// reads a graph: a classic file (its header echoed on `console` unless it is
// null) with --from and --to, numbers, in place of its header's ends; or a
// named format (load_named_graph), whose ends a format that cannot name
// them needs before the file is read. Nothing, with the exit status in
// `status` (1: the file is refused; 2: a usage error), each fault said on `diag`.
std::optional<network> load_graph(const char* filename, const input_options& options,
                                  std::FILE* console, std::FILE* diag, int& status);

// What is wrong when the anthill or the food is not named (by --from, --to or,
// once a DOT or GraphML file is read, by the file itself): which one is
// missing, for a graph of `format`. Nothing when both are named.
std::optional<std::string> missing_ends(input_format format, bool from, bool to);

// The network with `start` as node 0 (trading places with the node that was
// 0, all nodes then named by their numbers) and the food at `food`.
network with_ends(const network& net, int start, int food);

// ---- a graph held in memory: held.cpp --------------------------------------

// An edge of a graph a program holds: its nodes by number, and its length.
struct held_edge {
    int from;
    int to;
    double length;
};

// The network of a graph held in memory: nodes 0 .. nodes - 1, named by
// their numbers, its edges by the named formats' rules (the ants take those
// of positive length; parallel edges keep the shortest; a self-loop is
// dropped, said on `diag`, but for a negative one), `start` made node 0 as
// load_named_graph makes it, and with `undirected` every edge both ways.
// Nothing, said on `diag` as "SHOWN: ...", when a node is not one of the
// nodes or a length is not finite.
std::optional<network> network_of_edges(int nodes, const std::vector<held_edge>& edges, int start,
                                        int food, bool undirected, const char* shown,
                                        std::FILE* diag);

// ---- the network's changes while a colony runs: changes.cpp ---------------

// Reads a changes file: one change per line, "WALKS FROM TO LENGTH" ('#'
// starts a comment), LENGTH a number or "closed"; the nodes by the names the
// graph gave them (or by number), the edge one the ants take (in an
// undirected graph, both of its directions change); the lines of one WALKS
// make an epoch, the epochs in increasing order of walks, none beyond `ants`;
// a length one the graph's rule takes as an ant edge's, and finite and
// decimal. An edge changed twice in one epoch is refused unless both say the
// same. A change that can never take effect in a run of `ants` walks in
// iterations of `iteration` ants (at or past the run's end, or inside its
// last iteration) is warned of. Nothing when the file is refused, each fault
// said on `diag` with FILE:LINE.
std::optional<std::vector<change_epoch>> read_changes(const char* filename, const network& net,
                                                      long long ants, int iteration,
                                                      std::FILE* diag);

// Bad edge lines reported before the reader stops describing them.
constexpr int max_reported_lines = 20;

}  // namespace colony
