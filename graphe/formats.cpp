// The graphs people already have: DIMACS shortest-path files and edge lists
// (NetworkX's write_weighted_edgelist, SNAP), read into a network whose
// nodes keep their names; and the start and the food chosen by name.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <graphviz/cgraph.h>

#include "graphe/graphe.h"

namespace colony {

namespace {

// What the readers of the named formats share: nodes by name in order of
// first appearance, edges with the shortest of parallel lengths, self-loops
// dropped and counted.
class builder {
  public:
    // Only the pointer to the file name is kept, so the string must outlive the builder.
    builder(const char* file, std::FILE* diag) : file_(file), diag_(diag) {}

    // The size of names_ before the insertion becomes the new node's number, and a known name
    // keeps its old one. The lines "b a" and "a c" thus give b 0, a 1 and c 2.
    int node(const std::string& name) {
        const auto [it, added] = ids_.emplace(name, static_cast<int>(names_.size()));
        if (added) {
            names_.push_back(name);
        }
        return it->second;
    }

    // Both nodes must already have a name, since the warning looks it up. Self-loops beyond the
    // third are only counted; finish prints their total.
    void edge(int from, int to, double length, int line) {
        if (from == to) {
            if (++self_loops_ <= 3) {
                std::fprintf(diag_, "%s:%d: warning: a self-loop on %s is dropped\n", file_, line,
                             names_[static_cast<std::size_t>(from)].c_str());
            }
            return;
        }
        // Parallel edges are all kept here; finish picks the shortest.
        edges_.push_back({from, to, length});
    }

    // Nodes named 1 .. n, found by their numbers without a table of names.
    void number_nodes(int n) {
        // A positive value makes find compute the number from the name, so ids_ stays empty for
        // such graphs.
        numbered_ = n;
        names_.reserve(static_cast<std::size_t>(n));
        for (int v = 1; v <= n; ++v) {
            names_.push_back(std::to_string(v));
        }
    }

    // The node of a name, or -1.
    int find(const std::string& name) const {
        // The whole name must be a number in 1 .. numbered_: "7" gives node 6, while "7x" and "0"
        // give -1.
        if (numbered_ > 0) {
            int v = 0;
            const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), v);
            return error == std::errc{} && end == name.data() + name.size() && v >= 1 &&
                           v <= numbered_
                       ? v - 1
                       : -1;
        }
        const auto it = ids_.find(name);
        return it != ids_.end() ? it->second : -1;
    }

    // An edge between nodes already known by number (0-based).
    void numbered_edge(int from, int to, double length, int line) { edge(from, to, length, line); }

    std::size_t nodes() const { return names_.size(); }

    // The network with `start` as node 0 (it trades places with the node
    // that was 0) and the food at `food`.
    network finish(int start, int food, bool undirected) {
        // Ends the builder's use: names and edges are handed over to the network, and node numbers
        // obtained earlier no longer hold. `start` must be a valid node number.
        if (self_loops_ > 3) {
            std::fprintf(diag_, "%s: warning: %d self-loops dropped in all, the first 3 shown\n",
                         file_, self_loops_);
        }
        // Swaps two numbers and leaves the rest: with start 5, 5 becomes 0, 0 becomes 5 and 3
        // stays 3. The edges, the food and the names must all go through the same swap to stay in
        // step.
        const auto place = [start](int v) { return v == start ? 0 : v == 0 ? start : v; };
        for (network::pair_entry& e : edges_) {
            e.from = place(e.from);
            e.to = place(e.to);
        }
        if (undirected) {
            // The count is taken before the loop because each pass appends the reverse of an edge;
            // testing the growing size would never end.
            const std::size_t given = edges_.size();
            for (std::size_t k = 0; k < given; ++k) {
                edges_.push_back({edges_[k].to, edges_[k].from, edges_[k].length});
            }
        }
        // Parallel edges: the shortest counts (sorted by pair, then one of each).
        const auto by_pair = [](const network::pair_entry& a, const network::pair_entry& b) {
            // Length breaks the tie, so the first entry of each pair is its shortest. An
            // undirected file with "a b 4" and "b a 2.5" has by now both lengths in both
            // directions, and 2.5 is kept for each.
            return a.from != b.from ? a.from < b.from
                   : a.to != b.to   ? a.to < b.to
                                    : a.length < b.length;
        };
        std::sort(edges_.begin(), edges_.end(), by_pair);
        std::vector<network::pair_entry> pairs;
        pairs.reserve(edges_.size());
        for (const network::pair_entry& e : edges_) {
            if (pairs.empty() || pairs.back().from != e.from || pairs.back().to != e.to) {
                pairs.push_back(e);
            }
        }
        edges_ = {};
        // Does for the names what `place` did for the edges, so that each name stays with its
        // node.
        std::swap(names_[0], names_[static_cast<std::size_t>(start)]);
        const int num = static_cast<int>(names_.size());
        return network(num, 0, place(food), std::move(pairs), edge_rule::positive,
                       std::move(names_), undirected);
    }

  private:
    const char* file_;
    std::FILE* diag_;
    // Filled by node() only; number_nodes leaves it empty.
    std::unordered_map<std::string, int> ids_;
    std::vector<std::string> names_;
    // Edges as read, in the builder's own numbering until finish renumbers them.
    std::vector<network::pair_entry> edges_;
    int self_loops_ = 0;
    // The node count when nodes are named by number, or 0 when names are looked up in ids_.
    int numbered_ = 0;
};

// A length as the named formats take it: any finite number strtod reads.
bool finite_length(const std::string& word, double& out) {
    // The word must be used up to its end, so "1.5km" fails. "inf" and "nan" are read by strtod
    // but refused by isfinite, as is "1e999", which overflows to infinity. `out` is written even
    // when the result is false.
    char* end = nullptr;
    errno = 0;
    out = std::strtod(word.c_str(), &end);
    return !word.empty() && end == word.c_str() + word.size() && std::isfinite(out);
}

// The words of a line, split at white space, and at commas when `commas`.
std::vector<std::string> words_of(const std::string& line, bool commas) {
    // A run of separators counts as one, so "a,,b" gives two words and never an empty one.
    std::vector<std::string> words;
    std::string word;
    for (const char c : line) {
        const bool separator = c == ' ' || c == '\t' || c == '\r' || (commas && c == ',');
        if (separator) {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no separator after it to push it.
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

// Each line with words is one edge; nodes come into being as their names turn up. Reading stops at
// the first line that does not fit.
bool read_edgelist(std::istream& in, const char* file, std::FILE* diag, builder& b) {
    std::string line;
    int number = 0;
    bool first = true;
    while (std::getline(in, line)) {
        ++number;
        // A comment may also follow an edge on the same line. What is left of the line is what the
        // error message quotes.
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.resize(hash);
        }
        const std::vector<std::string> words = words_of(line, true);
        if (words.empty()) {
            continue;
        }
        // The length of an edge given by two words only.
        double length = 1.0;
        const bool has_length = words.size() >= 3;
        const bool numeric = has_length && finite_length(words[2], length);
        // Leniency for the first line that holds words: "source target weight" is skipped because
        // its third word is no number, and so is a line of one word. Later lines of that shape are
        // errors.
        if (first && (words.size() < 2 || (has_length && !numeric))) {
            first = false;  // a first line that names the columns
            continue;
        }
        first = false;
        if (words.size() < 2 || words.size() > 3 || (has_length && !numeric)) {
            std::fprintf(diag,
                         "%s:%d: expected SOURCE TARGET [LENGTH] with a finite length: \"%s\"\n",
                         file, number, line.c_str());
            return false;
        }
        // Two statements fix the order, so the source gets its number before the target.
        const int from = b.node(words[0]);
        const int to = b.node(words[1]);
        b.edge(from, to, length, number);
    }
    return true;
}

// The next number of a DIMACS line, after blanks; false when there is none.
template <class T>
bool next_number(const char*& at, const char* end, T& out) {
    // from_chars does not skip leading blanks itself.
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\r')) {
        ++at;
    }
    const auto [stop, error] = std::from_chars(at, end, out);
    if (error != std::errc{} || stop == at) {
        return false;
    }
    // `at` moves past the number only on success, so successive calls read the fields of a line in
    // order.
    at = stop;
    return true;
}

// DIMACS, read line by line from blocks of the file, numbers parsed in place:
// road networks have millions of arcs.
bool read_dimacs(std::istream& in, const char* file, std::FILE* diag, builder& b) {
    // The whole input is held in memory, and the pointers below walk through it without copying
    // lines.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int number = 0;
    // -1 means that no problem line has been seen. The value serves to refuse a second problem
    // line, an arc that comes before it, and a file without one.
    long long nodes = -1;
    long long arcs = 0;
    long long declared_arcs = 0;
    const char* at = text.data();
    const char* const stop = text.data() + text.size();
    while (at < stop) {
        const char* end =
            static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(stop - at)));
        // The last line may lack its newline.
        if (end == nullptr) {
            end = stop;
        }
        ++number;
        const char* p = at;
        // Moved on before the line is parsed, so that each `continue` below goes to the next line.
        // After a last line without a newline this lies past `stop`, which ends the loop.
        at = end + 1;
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) {
            ++p;
        }
        // Blank lines and comment lines, which begin with 'c', still count in the line number.
        if (p == end || *p == 'c') {
            continue;
        }
        if (*p == 'p') {
            ++p;
            while (p < end && (*p == ' ' || *p == '\t')) {
                ++p;
            }
            // The length test comes first so that p[0] and p[1] are read only inside the line.
            // When it fails, the moved `p` is not used again.
            const bool sp = end - p >= 2 && p[0] == 's' && p[1] == 'p';
            p += 2;
            if (!sp || nodes >= 0 || !next_number(p, end, nodes) ||
                !next_number(p, end, declared_arcs)) {
                std::fprintf(diag, "%s:%d: expected one problem line \"p sp NODES ARCS\"\n", file,
                             number);
                return false;
            }
            // Checked while still a long long, before the conversion to int and before a name is
            // made for every node.
            if (nodes < 1 || nodes > 100000000) {
                std::fprintf(diag, "%s:%d: the node count must lie in 1 .. 100000000\n", file,
                             number);
                return false;
            }
            // Every declared node exists from here on, even if no arc touches it.
            b.number_nodes(static_cast<int>(nodes));
            continue;
        }
        long long from = 0;
        long long to = 0;
        double length = 0.0;
        ++p;
        // p[-1] is the line's first letter. The && chain stops at the first field that fails, and
        // its order is the order of the fields.
        const bool arc = p[-1] == 'a' && nodes >= 0 && next_number(p, end, from) &&
                         next_number(p, end, to) && next_number(p, end, length) &&
                         std::isfinite(length);
        if (!arc) {
            std::fprintf(
                diag,
                "%s:%d: expected an arc \"a FROM TO LENGTH\" after the problem line, with a "
                "finite length\n",
                file, number);
            return false;
        }
        // Tested before the shift to numbers from 0 and the conversion to int. With 3 nodes, "a 1
        // 3 7" becomes an edge from 0 to 2 of length 7.
        if (from < 1 || from > nodes || to < 1 || to > nodes) {
            std::fprintf(diag, "%s:%d: the nodes of an arc must lie in 1 .. %lld\n", file, number,
                         nodes);
            return false;
        }
        // Self-loops and parallel arcs count too, because the declared figure is compared with the
        // arc lines of the file, not with the edges kept.
        ++arcs;
        b.numbered_edge(static_cast<int>(from - 1), static_cast<int>(to - 1), length, number);
    }
    if (nodes < 0) {
        std::fprintf(diag, "%s: no problem line \"p sp NODES ARCS\"\n", file);
        return false;
    }
    if (arcs != declared_arcs) {
        std::fprintf(diag, "%s:%d: the problem line declares %lld arcs; the file has %lld\n", file,
                     number, declared_arcs, arcs);
        return false;
    }
    return true;
}

// A DOT file, parsed by Graphviz's own library: node names, the edges with
// the length in `attribute` (1 where an edge has none), `graph` undirected
// and `digraph` directed; the graph attributes `anthill` and `food` name the
// ends when --from and --to do not. False (said on `diag`) when the file is
// no DOT graph or a length is no finite number.
bool read_dot(std::FILE* in, const char* file, std::FILE* diag, const std::string& attribute,
              builder& b, bool& undirected, std::optional<std::string>& from,
              std::optional<std::string>& to) {
    agseterr(AGMAX);  // its messages are ours to give
    Agraph_t* g = agread(in, nullptr);
    if (g == nullptr) {
        char* last = aglasterr();  // the caller's to release
        std::string why = last != nullptr ? last : "";
        std::free(last);
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) {
            why.pop_back();
        }
        std::fprintf(diag, "%s: not a DOT graph%s%s\n", file, why.empty() ? "" : ": ", why.c_str());
        return false;
    }
    // The kind of graph in the file replaces the value the caller passed in.
    undirected = agisundirected(g) != 0;
    for (const char* end : {"anthill", "food"}) {
        const char* value = agget(g, const_cast<char*>(end));
        std::optional<std::string>& given = std::strcmp(end, "anthill") == 0 ? from : to;
        // An end already given by an option wins over the file, and an empty attribute counts as
        // none. The text is copied into the string, so it survives agclose.
        if (!given && value != nullptr && *value != '\0') {
            given = value;
        }
    }
    // A first pass registers every node, so nodes without an edge can be named as ends too, and
    // the lookups in the edge pass find their names.
    for (Agnode_t* n = agfstnode(g); n != nullptr; n = agnxtnode(g, n)) {
        b.node(agnameof(n));
    }
    bool ok = true;
    for (Agnode_t* n = agfstnode(g); ok && n != nullptr; n = agnxtnode(g, n)) {
        // Going by out-edges meets each edge once, in undirected graphs as well; finish adds the
        // opposite direction for those.
        for (Agedge_t* e = agfstout(g, n); ok && e != nullptr; e = agnxtout(g, e)) {
            const int tail = b.find(agnameof(agtail(e)));
            const int head = b.find(agnameof(aghead(e)));
            const char* text = agget(e, const_cast<char*>(attribute.c_str()));
            double length = 1.0;
            if (text != nullptr && *text != '\0' && !finite_length(text, length)) {
                std::fprintf(diag, "%s: the %s of %s -> %s is not a finite number: '%s'\n", file,
                             attribute.c_str(), agnameof(agtail(e)), agnameof(aghead(e)), text);
                ok = false;
            }
            if (ok) {
                b.edge(tail, head, length, 0);
            }
        }
    }
    // Reached after a bad length too, since `ok` ends both loops without leaving the function. The
    // names and attribute texts belong to the graph, so nothing may use them after this.
    agclose(g);
    return ok;
}

}  // namespace

// The position in the table is cast to input_format, so its order must match the enumerators.
// `out` is left alone when the name is unknown.
bool format_from_name(const std::string& name, input_format& out) {
    const char* const names[] = {"classic", "dimacs", "edgelist", "dot"};
    for (int k = 0; k < 4; ++k) {
        if (name == names[k]) {
            out = static_cast<input_format>(k);
            return true;
        }
    }
    return false;
}

// Goes by the text after the last dot, case included: "road.gr" is dimacs, while "road.GR", a name
// without a dot and "-" are classic.
input_format format_for_file(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : file.substr(dot + 1);
    if (extension == "gr") {
        return input_format::dimacs;
    }
    if (extension == "gv" || extension == "dot") {
        return input_format::dot;
    }
    if (extension == "txt" || extension == "edges" || extension == "edgelist" ||
        extension == "tsv") {
        return input_format::edgelist;
    }
    return input_format::classic;
}

std::optional<network> load_named_graph(const char* filename, const input_options& options,
                                        std::FILE* diag, int& status) {
    // With an empty result, 1 stands for trouble with the file and 2 for missing or unknown ends.
    // It stays 1 when a network is returned too, so callers must test the result first.
    status = 1;
    std::ifstream file;
    std::istream* in = &std::cin;
    // DOT input is left out here because agread takes a C FILE, which is opened further down.
    if (std::strcmp(filename, "-") != 0 && options.format != input_format::dot) {
        file.open(filename);
        if (!file) {
            std::fprintf(diag, "%s: cannot open: %s\n", filename, std::strerror(errno));
            return std::nullopt;
        }
        in = &file;
    }
    builder b(filename, diag);
    bool undirected = options.undirected;
    // Copies, because a DOT file may fill in the ends that the options leave open.
    std::optional<std::string> from = options.from;
    std::optional<std::string> to = options.to;
    bool read = false;
    if (options.format == input_format::dot) {
        std::FILE* f = std::strcmp(filename, "-") == 0 ? stdin : std::fopen(filename, "r");
        if (f == nullptr) {
            std::fprintf(diag, "%s: cannot open: %s\n", filename, std::strerror(errno));
            return std::nullopt;
        }
        read = read_dot(f, filename, diag, options.length_attribute, b, undirected, from, to);
        // Standard input was not opened here, so it is not closed here.
        if (f != stdin) {
            std::fclose(f);
        }
    } else {
        read = options.format == input_format::dimacs ? read_dimacs(*in, filename, diag, b)
                                                      : read_edgelist(*in, filename, diag, b);
    }
    if (!read) {
        return std::nullopt;
    }
    if (b.nodes() == 0) {
        std::fprintf(diag, "%s: the file holds no edge\n", filename);
        return std::nullopt;
    }
    // Can be tested only after reading, since the ends may come from the DOT file's attributes.
    if (!from || !to) {
        const char* const kinds[] = {"a classic", "a dimacs", "an edgelist", "a dot"};
        std::fprintf(diag, "colony: --from and --to name the anthill and the food of %s graph\n",
                     kinds[static_cast<int>(options.format)]);
        status = 2;
        return std::nullopt;
    }
    // Looked up before finish, which moves the names away and renumbers the nodes; finish then
    // takes both numbers in the old numbering.
    const int start = b.find(*from);
    const int food = b.find(*to);
    for (const auto& [option, node, name] :
         {std::tuple{"--from", start, *from}, std::tuple{"--to", food, *to}}) {
        if (node < 0) {
            std::fprintf(diag, "colony: %s: no node '%s' in %s\n", option, name.c_str(), filename);
            status = 2;
            return std::nullopt;
        }
    }
    network net = b.finish(start, food, undirected);
    // After finish the start is node 0. A food at 0 means both ends are the same node, which needs
    // no warning.
    if (net.food() != 0 && !net.reaches_food(0)) {
        std::fprintf(diag,
                     "%s: warning: %s cannot be reached from %s along edges of positive length: "
                     "every ant will be lost\n",
                     filename, to->c_str(), from->c_str());
    }
    return net;
}

// Rebuilds the network with other ends, leaving `net` as it is. `start` must be one of its nodes,
// since it is used as an index for the names.
network with_ends(const network& net, int start, int food) {
    // No node has to move, so the numbers stay as they are and no names are needed.
    if (start == 0) {
        std::vector<network::pair_entry> pairs;
        for (int v = 0; v < net.num(); ++v) {
            for (int s = net.pair_first(v); s < net.pair_first(v + 1); ++s) {
                pairs.push_back({v, net.pair_to(s), net.pair_length(s)});
            }
        }
        return network(net.num(), net.anthill(), food, std::move(pairs), net.rule());
    }
    // The same exchange as in finish: with start 3 and food 0, node 3 becomes 0 and the food
    // becomes 3.
    const auto place = [start](int v) { return v == start ? 0 : v == 0 ? start : v; };
    std::vector<network::pair_entry> pairs;
    std::vector<std::string> names(static_cast<std::size_t>(net.num()));
    for (int v = 0; v < net.num(); ++v) {
        // Names undo the exchange for the reader: with start 3, node 0 is called "3" and node 3 is
        // called "0".
        names[static_cast<std::size_t>(place(v))] = std::to_string(v);  // as written in the file
        for (int s = net.pair_first(v); s < net.pair_first(v + 1); ++s) {
            pairs.push_back({place(v), place(net.pair_to(s)), net.pair_length(s)});
        }
    }
    return network(net.num(), net.anthill(), place(food), std::move(pairs), net.rule(),
                   std::move(names));
}

}  // namespace colony
