// What the readers of the named graph formats share, private to formats/:
// the builder that turns named nodes and edges into a network, the length
// rule, and one reader per format.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/formats.h"
#include "sys/sys.h"

namespace colony::formats {

// An edge as a file that may mix directed and undirected edges gives it;
// `line` locates it (0: the file has no lines).
struct given_edge {
    int from, to;
    double length;
    int line;
    bool directed;
};

// The length of a UTF-8 byte-order mark at the text's start (3), or 0: the
// readers skip it, as the editors that write it expect.
inline std::size_t bom_length(const std::string& text) {
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
}

// The most nodes a file may declare (DIMACS's problem line, Pajek's
// *vertices), and whether a graph of that many nodes and edges fits in the
// memory the process may take: false, said with the file's line, when not.
inline constexpr long long most_declared_nodes = 100000000;
bool room_for(long long nodes, long long edges, const char* file, int line, std::FILE* diag);

// Nodes by name in order of first appearance, edges with the shortest of
// parallel lengths, self-loops dropped and counted (but for negative ones,
// which the exact path must see).
class builder {
  public:
    builder(const char* file, std::FILE* diag) : file_(file), diag_(diag) {}

    // The node of a name, added when new.
    int node(std::string_view name);
    // A node a file declares, which no other may share: the new node of the
    // name, given at `place` (a line, or the node's place in the file's
    // order); -1, with the other's place in `earlier`, when a node has it.
    int distinct_node(std::string_view name, int place, int& earlier);
    // The same for a node the file declares by `id`, said with both places
    // when another has the name: the places are lines (`by_line`) or the
    // nodes' places in the file's order, from 1.
    int declared_node(std::string_view name, std::string_view id, int place, bool by_line);

    // An edge; `line` locates a dropped self-loop (0: the file has no lines).
    void edge(int from, int to, double length, int line);

    // An undirected edge of a graph whose other edges are directed: both
    // ways, marked as one edge (network::two_way).
    void two_way_edge(int a, int b, double length, int line);

    // A file's edges: each as it is given where the graph is `undirected`
    // (the network takes every edge both ways) or the edge is directed;
    // an undirected edge of a graph with directed ones, both ways.
    void edges(const std::vector<given_edge>& given, bool undirected);

    // Nodes named first .. first + n - 1, found by their numbers without a
    // table of names.
    void number_nodes(int n, int first = 1);

    // Room for this many edges, as a file that declares them asks.
    void expect_edges(std::size_t count) { edges_.reserve(count); }

    // The node of a name, or -1.
    int find(const std::string& name) const;

    std::size_t nodes() const { return names_.size(); }
    const std::string& name(int v) const { return names_[static_cast<std::size_t>(v)]; }

    // A node's position, as the file gives it; `line` locates it (0: none)
    // in `file` (null: the graph's). False, said, when the node has one already.
    bool place(int node, position at, int line, const char* file = nullptr);

    // The name of the first node without a position where others have one.
    std::optional<std::string> unplaced() const;
    // Forgets every position given: the graph is read without them.
    void drop_positions() { positions_.clear(); }

    // Every node's position in node order, empty when the file gives none.
    // False, said, when some nodes have one and this node has not.
    bool positions(std::vector<position>& out) const;

    // The network with `start` as node 0 (it trades places with the node
    // that was 0) and the food at `food`; with `undirected`, every edge goes
    // both ways.
    network finish(int start, int food, bool undirected);

  private:
    const char* file_;
    std::FILE* diag_;
    // The slot of a name in the open-addressed table of nodes by name.
    std::size_t slot_of(std::string_view name, std::uint64_t hash) const;

    // Names to nodes, open addressing with linear probing: a slot holds the
    // name's hash in its high half and the node + 1 in its low half (0:
    // empty). One array, not a node per name: a million names are looked up
    // without a cache miss per bucket.
    std::vector<std::uint64_t> slots_;
    std::vector<std::string> names_;
    std::vector<network::pair_entry> edges_;
    std::vector<std::optional<position>> positions_;  // empty until one is given
    std::vector<std::pair<int, int>> two_way_;        // two_way_edge's, by node
    std::vector<int> places_;  // where distinct_node's nodes were declared, by node
    int self_loops_ = 0;
    int numbered_ = 0;
    int first_number_ = 1;
};

// What a file may say of itself beyond its edges: whether it is undirected,
// and its ends (graph attributes "anthill" and "food").
struct self_description {
    bool undirected = false;
    std::optional<std::string> from;
    std::optional<std::string> to;
};

// A length as the named formats take it: a finite decimal number, the whole
// word (no hexadecimal form, no "inf" or "nan").
bool finite_length(const std::string& word, double& out);

// Appends a code point (below 0x110000) to `out` in UTF-8.
void append_utf8(std::string& out, unsigned long code);

// A file opened for reading, or null, with the reason in `error`, when it
// cannot be opened or is a directory.
std::FILE* open_file(const char* filename, int& error);

// The graph file opened for reading ("-": standard input), or null when it
// cannot be opened or is a directory: "SHOWN: cannot open: REASON" on `diag`.
std::FILE* open_graph(const char* filename, const char* shown, std::FILE* diag);
void close_graph(std::FILE* in);

// The whole stream into `text`; false, said on `diag`, when it cannot be read.
bool read_text(std::FILE* in, const char* shown, std::FILE* diag, std::string& text);

// True, with "FILE:LINE: a NUL byte..." said on `diag`, when the text holds a
// NUL byte: a name cut there would name another node.
bool refuse_nul(const std::string& text, const char* file, std::FILE* diag);

// True when an edge list's first line names its columns and no field of it
// is a number: ",source,target,weight", as pandas writes one.
bool names_columns(const std::string& line);

// One reader per format. Each says its refusal on `diag`, located, and
// returns false.
// What a reader of the format table is given: the file as a stream and as
// its text (empty for DOT, which Graphviz reads from the stream), how it is
// named in messages and where they go, the options, the builder and what the
// file says of itself.
struct read_call {
    std::FILE* in;
    const std::string* text;
    const char* shown;
    std::FILE* diag;
    const input_options& options;
    builder& b;
    self_description& self;
};

bool read_edgelist(const std::string& text, const char* file, std::FILE* diag,
                   const std::string& attribute, builder& b);
bool read_dimacs(const std::string& text, const char* file, std::FILE* diag, builder& b);
// The DIMACS coordinate file of a graph read by read_dimacs: "p aux sp co N",
// then "v ID X Y" for each node.
bool read_coordinates(const char* filename, std::FILE* diag, builder& b);
bool read_dot(std::FILE* in, const char* file, std::FILE* diag, const std::string& attribute,
              builder& b, self_description& self);
// `name_attribute`: the node attribute that names the nodes (empty: their ids).
bool read_graphml(const std::string& text, const char* file, std::FILE* diag,
                  const std::string& attribute, const std::string& name_attribute, builder& b,
                  self_description& self);
bool read_gml(const std::string& text, const char* file, std::FILE* diag,
              const std::string& attribute, const std::string& name_attribute, builder& b,
              self_description& self);
bool read_pajek(const std::string& text, const char* file, std::FILE* diag, builder& b,
                self_description& self);
bool read_gexf(const std::string& text, const char* file, std::FILE* diag,
               const std::string& attribute, const std::string& name_attribute, builder& b,
               self_description& self);
bool read_node_link(const std::string& text, const char* file, std::FILE* diag,
                    const std::string& attribute, const std::string& name_attribute, builder& b,
                    self_description& self);

}  // namespace colony::formats
