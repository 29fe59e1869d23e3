// The named formats' shared part: nodes by name, edges with the shortest of
// parallel lengths, the start moved to node 0, and the length rule.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>

#include "internal/builder.h"
#include "sys/sys.h"

namespace colony::formats {

namespace {

// The top bit is set so that the upper half, kept in a slot as its tag, is never 0. A filled slot
// therefore cannot look like an empty one.
std::uint64_t hash_of(std::string_view name) {
    return static_cast<std::uint64_t>(std::hash<std::string_view>{}(name)) | (1ULL << 63);
}

}  // namespace

// Finds the slot holding the name, or the empty slot where it belongs, by linear probing. A slot
// packs the hash's upper 32 bits above the node's index plus one; 0 means empty. The table must
// not be empty, its size must be a power of two for the mask to work, and it must keep a free slot
// or the search for an unknown name would not end.
std::size_t builder::slot_of(std::string_view name, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t tag = hash >> 32;
    for (std::size_t k = static_cast<std::size_t>(hash) & mask;; k = (k + 1) & mask) {
        const std::uint64_t slot = slots_[k];
        // The tag spares most string comparisons, but equal tags prove nothing, so the name itself
        // decides.
        if (slot == 0 || ((slot >> 32) == tag &&
                          names_[static_cast<std::size_t>((slot & 0xffffffffU) - 1)] == name)) {
            return k;
        }
    }
}

// Gives the index of a name, adding it as the next node when it is new.
int builder::node(std::string_view name) {
    // With 64 slots, the 32nd name still fits (2 * 32 = 64); a call with 32 names known makes 2 *
    // 33 = 66 and doubles the table to 128. The first call finds no table and makes one of 64. The
    // test comes before the lookup, so a known name can trigger the growth too.
    if (2 * (names_.size() + 1) > slots_.size()) {  // at most half full
        std::vector<std::uint64_t> old = std::move(slots_);
        slots_.assign(std::max<std::size_t>(64, 2 * old.size()), 0);
        const std::size_t mask = slots_.size() - 1;
        for (const std::uint64_t slot : old) {
            if (slot != 0) {
                const std::string& known =
                    names_[static_cast<std::size_t>((slot & 0xffffffffU) - 1)];
                // A slot keeps only the hash's upper half, while its place comes from the lower
                // bits, so the name is hashed again. The names are already distinct, so any empty
                // slot on the way will do, without comparing.
                std::size_t k = static_cast<std::size_t>(hash_of(known)) & mask;
                while (slots_[k] != 0) {
                    k = (k + 1) & mask;
                }
                slots_[k] = slot;
            }
        }
    }
    const std::uint64_t hash = hash_of(name);
    // Looked up only after any growth, because the position depends on the table's size.
    const std::size_t k = slot_of(name, hash);
    if (slots_[k] != 0) {
        return static_cast<int>((slots_[k] & 0xffffffffU) - 1);
    }
    // The name is added first, so that names_.size() is already the index plus one that the slot
    // stores.
    names_.emplace_back(name);
    slots_[k] = ((hash >> 32) << 32) | static_cast<std::uint64_t>(names_.size());
    return static_cast<int>(names_.size() - 1);
}

void builder::edge(int from, int to, double length, int line) {
    // A negative self-loop is kept: no ant takes it (no negative length is an
    // ant's edge), but it makes every path through its node unbounded below.
    if (from == to && length < 0.0) {
        edges_.push_back({from, to, length});
        return;
    }
    // Other self-loops are dropped. The first three are named, and the rest only counted, for the
    // total finish gives. A line of 0 or less means that no line is known.
    if (from == to) {
        if (++self_loops_ <= 3) {
            const char* name = names_[static_cast<std::size_t>(from)].c_str();
            if (line > 0) {
                std::fprintf(diag_, "%s:%d: warning: a self-loop on %s is dropped\n", file_, line,
                             name);
            } else {
                std::fprintf(diag_, "%s: warning: a self-loop on %s is dropped\n", file_, name);
            }
        }
        return;
    }
    edges_.push_back({from, to, length});
}

// Declares n nodes named by consecutive numbers. With n = 3 and first = 1, the names "1", "2", "3"
// take the indices 0, 1, 2. No hash slots are filled, as find works such names out by arithmetic.
void builder::number_nodes(int n, int first) {
    numbered_ = n;
    first_number_ = first;
    names_.reserve(static_cast<std::size_t>(n));
    for (int v = first; v < first + n; ++v) {
        names_.push_back(std::to_string(v));
    }
}

// Looks a name up without adding it; -1 when there is no such node.
int builder::find(const std::string& name) const {
    if (numbered_ > 0) {
        // The whole word must be a number in range. With 3 nodes from 1, "3" gives 2, while "4"
        // and "3x" give -1.
        int v = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), v);
        return error == std::errc{} && end == name.data() + name.size() && v >= first_number_ &&
                       v - first_number_ < numbered_
                   ? v - first_number_
                   : -1;
    }
    // slot_of cannot search a table that has no slots.
    if (slots_.empty()) {
        return -1;
    }
    const std::size_t k = slot_of(name, hash_of(name));
    return slots_[k] != 0 ? static_cast<int>((slots_[k] & 0xffffffffU) - 1) : -1;
}

// Adds a node whose name must be new. On a duplicate it returns -1 and sets earlier to the place
// recorded for the first one, or 0 if none was; on success earlier is left untouched.
int builder::distinct_node(std::string_view name, int place, int& earlier) {
    const std::size_t before = nodes();
    const int v = node(name);
    // node() does not say whether it added the name, so the count before and after tells.
    if (nodes() == before) {
        earlier =
            static_cast<std::size_t>(v) < places_.size() ? places_[static_cast<std::size_t>(v)] : 0;
        return -1;
    }
    // Nodes added by other calls since the last one get place 0, which keeps places_ in step with
    // the indices.
    places_.resize(nodes(), 0);
    places_[static_cast<std::size_t>(v)] = place;
    return v;
}

// As distinct_node, but a duplicate is also reported. by_line says whether place is a line of the
// file or the node's ordinal, and so which message fits.
int builder::declared_node(std::string_view name, std::string_view id, int place, bool by_line) {
    int earlier = 0;
    const int v = distinct_node(name, place, earlier);
    if (v >= 0) {
        return v;
    }
    // Copied because a string_view need not end in the NUL that %s relies on.
    const std::string called(name);
    const std::string given(id);
    if (by_line) {
        std::fprintf(diag_,
                     "%s:%d: node %s is named %s, as the node at line %d is: a name must tell one "
                     "node\n",
                     file_, place, given.c_str(), called.c_str(), earlier);
    } else {
        std::fprintf(diag_,
                     "%s: node %d (id %s) is named %s, as node %d is: a name must tell one node\n",
                     file_, place, given.c_str(), called.c_str(), earlier);
    }
    return -1;
}

bool room_for(long long nodes, long long edges, const char* file, int line, std::FILE* diag) {
    // What the declared graph takes while it is built (a name and a node, an
    // edge in the builder and in the network), checked before any of it is
    // asked for.
    const auto needed =
        static_cast<std::uint64_t>(nodes) * (sizeof(std::string) + network_bytes_per_node) +
        static_cast<std::uint64_t>(std::max(edges, 0LL)) * 2 * sizeof(network::pair_entry);
    // A limit of 0 is taken as unknown, and the graph is let through.
    const std::uint64_t room = memory_within_limits();
    if (room != 0 && needed > room) {
        // Shifting by 20 turns bytes into MiB and rounds down; the added 1 keeps the figure from
        // falling short, so 5.5 MiB is shown as 6.
        std::fprintf(
            diag, "%s:%d: a graph of %lld nodes and %lld arcs needs %llu MiB: not enough memory\n",
            file, line, nodes, edges, static_cast<unsigned long long>((needed >> 20) + 1));
        return false;
    }
    return true;
}

// Records a node's position. A second one is refused with a message, and the first is kept.
bool builder::place(int node, position at, int line, const char* file) {
    if (positions_.size() <= static_cast<std::size_t>(node)) {
        // The vector grows only once a position arrives, so an empty one means that no node has
        // any; unplaced and positions rely on this.
        positions_.resize(std::max(names_.size(), static_cast<std::size_t>(node) + 1));
    }
    std::optional<position>& slot = positions_[static_cast<std::size_t>(node)];
    if (slot) {
        const char* name = names_[static_cast<std::size_t>(node)].c_str();
        const char* where = file != nullptr ? file : file_;
        if (line > 0) {
            std::fprintf(diag_, "%s:%d: node %s is given a position twice\n", where, line, name);
        } else {
            std::fprintf(diag_, "%s: node %s is given a position twice\n", where, name);
        }
        return false;
    }
    slot = at;
    return true;
}

// Positions are all or none: gives the first node without one where others have one, and nothing
// when all or none are placed.
std::optional<std::string> builder::unplaced() const {
    if (positions_.empty()) {
        return std::nullopt;
    }
    for (std::size_t v = 0; v < names_.size(); ++v) {
        if (v >= positions_.size() || !positions_[v]) {
            return names_[v];
        }
    }
    return std::nullopt;
}

// Copies the positions out in the order of the nodes here, without the exchange of node 0 and the
// start that finish makes. With no positions at all it succeeds with an empty list; on failure,
// out holds those before the missing one.
bool builder::positions(std::vector<position>& out) const {
    out.clear();
    if (positions_.empty()) {
        return true;
    }
    out.reserve(names_.size());
    for (std::size_t v = 0; v < names_.size(); ++v) {
        // A node added after the last position was recorded lies beyond the vector's end, and
        // counts as missing too.
        if (v >= positions_.size() || !positions_[v]) {
            std::fprintf(diag_, "%s: node %s has no position, where others have one\n", file_,
                         names_[v].c_str());
            return false;
        }
        out.push_back(*positions_[v]);
    }
    return true;
}

void builder::two_way_edge(int a, int b, double length, int line) {
    edge(a, b, length, line);
    edge(b, a, length, line);
    if (a != b) {
        // The pair is remembered so that finish can tell a directed network that these two edges
        // are one way used in both directions.
        two_way_.emplace_back(a, b);
    }
}

// Appends a code point as one to four bytes: the lead byte tells the length, and each byte after
// it carries six bits. For 0x20AC the three-byte case gives E2, 82, AC.
void append_utf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void builder::edges(const std::vector<given_edge>& given, bool undirected) {
    for (const given_edge& e : given) {
        // In an undirected graph each edge is added once, as finish adds the way back for all of
        // them.
        if (!e.directed && !undirected) {
            two_way_edge(e.from, e.to, e.length, e.line);
        } else {
            edge(e.from, e.to, e.length, e.line);
        }
    }
}

// Turns the collected nodes and edges into a network whose start is node 0. It moves the names,
// edges and two-way pairs out, so anything still wanted from the builder must be read before.
network builder::finish(int start, int food, bool undirected) {
    if (self_loops_ > 3) {
        std::fprintf(diag_, "%s: warning: %d self-loops dropped in all, the first 3 shown\n", file_,
                     self_loops_);
    }
    // Exchanges the start and node 0, leaving the others alone: with start 3, 3 becomes 0, 0
    // becomes 3 and 5 stays 5. The edges, the food, the names and the two-way pairs must all go
    // through the same exchange, or they would point at different nodes.
    const auto place = [start](int v) { return v == start ? 0 : v == 0 ? start : v; };
    for (network::pair_entry& e : edges_) {
        e.from = place(e.from);
        e.to = place(e.to);
    }
    if (undirected) {
        // The count is fixed before the loop, since the loop itself lengthens edges_; indices are
        // used because growth would invalidate iterators.
        const std::size_t given = edges_.size();
        for (std::size_t k = 0; k < given; ++k) {
            edges_.push_back({edges_[k].to, edges_[k].from, edges_[k].length});
        }
    }
    // Parallel edges: the shortest counts. The edges by source (a counting
    // sort, O(V + E)), then each source's by target and length, then one of
    // each pair.
    const auto by_target = [](const network::pair_entry& a, const network::pair_entry& b) {
        // Parallel edges end up side by side, shortest first, so keeping the first of each target
        // keeps the shortest: of 1 -> 2 with lengths 5 and 3, the 3 stays.
        return a.to != b.to ? a.to < b.to : a.length < b.length;
    };
    const std::size_t n = names_.size();
    std::vector<network::pair_entry> by_source = std::move(edges_);
    edges_ = std::vector<network::pair_entry>();
    // first[v] to first[v + 1] bounds the edges leaving v, so a node without edges has an empty
    // range.
    std::vector<std::size_t> first = group_by_source(static_cast<int>(n), by_source);
    // One of each pair, kept in place: what is kept never passes what is read.
    std::size_t kept = 0;
    for (std::size_t v = 0; v < n; ++v) {
        const auto begin = by_source.begin() + static_cast<std::ptrdiff_t>(first[v]);
        const auto end = by_source.begin() + static_cast<std::ptrdiff_t>(first[v + 1]);
        std::sort(begin, end, by_target);
        for (auto e = begin; e != end; ++e) {
            // Comparing with the element before is sound although the array is being overwritten:
            // a write lands at or before the element being read, so the one before it is either
            // untouched or was written onto itself.
            if (e == begin || e->to != (e - 1)->to) {
                by_source[kept++] = *e;
            }
        }
    }
    by_source.resize(kept);
    first = std::vector<std::size_t>();  // given back before the network is made
    std::vector<network::pair_entry> pairs = std::move(by_source);
    // Done before the names are moved into the network, to match the exchange already made in the
    // edges.
    std::swap(names_[0], names_[static_cast<std::size_t>(start)]);
    const int num = static_cast<int>(names_.size());
    network net(num, 0, place(food), std::move(pairs), edge_rule::positive, std::move(names_),
                undirected);
    // An undirected network has every edge both ways already, so only a directed one is given the
    // pairs, renumbered first.
    if (!undirected && !two_way_.empty()) {
        for (std::pair<int, int>& e : two_way_) {
            e = {place(e.first), place(e.second)};
        }
        net.set_two_way(std::move(two_way_));
    }
    return net;
}

// Checks the form by hand, because strtod alone would also take hexadecimal, "inf", "nan" and
// leading spaces. out can be written even when the result is false, so use it only on true.
bool finite_length(const std::string& word, double& out) {
    // A decimal number, whole: a sign, digits with a point, an exponent; no
    // hexadecimal form, no "inf" or "nan".
    if (word.empty()) {
        return false;
    }
    std::size_t k = word[0] == '+' || word[0] == '-' ? 1 : 0;
    const auto digits = [&] {
        const std::size_t start = k;
        while (k < word.size() && word[k] >= '0' && word[k] <= '9') {
            ++k;
        }
        return k - start;
    };
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "+" fail.
    std::size_t mantissa = digits();
    if (k < word.size() && word[k] == '.') {
        ++k;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return false;
    }
    if (k < word.size() && (word[k] == 'e' || word[k] == 'E')) {
        ++k;
        k += k < word.size() && (word[k] == '+' || word[k] == '-') ? 1 : 0;
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (digits() == 0) {
            return false;
        }
    }
    if (k != word.size()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    out = std::strtod(word.c_str(), &end);
    // The form may be right and the value still too large: "1e999" becomes infinite and is refused
    // here. The end test catches strtod stopping short, as it does under a locale whose decimal
    // point is another character.
    return end == word.c_str() + word.size() && std::isfinite(out);
}

// Opens a file for reading; on null, error holds the reason. It is taken from errno at once,
// before a later call can change it.
std::FILE* open_file(const char* filename, int& error) {
    std::FILE* in = std::fopen(filename, "r");
    error = in == nullptr ? errno : 0;
    const std::optional<file_facts> facts = in != nullptr ? facts_of(in) : std::nullopt;
    // On some systems a directory opens for reading and fails only when read, so it is turned away
    // here with a clear reason.
    if (facts && facts->kind == file_kind::directory) {
        std::fclose(in);
        in = nullptr;
        error = EISDIR;
    }
    return in;
}

// "-" stands for standard input. The message uses shown, which may differ from the name opened.
std::FILE* open_graph(const char* filename, const char* shown, std::FILE* diag) {
    if (std::strcmp(filename, "-") == 0) {
        return stdin;
    }
    int error = 0;
    std::FILE* in = open_file(filename, error);
    if (in == nullptr) {
        std::fprintf(diag, "%s: cannot open: %s\n", shown, std::strerror(error));
    }
    return in;
}

// The counterpart of open_graph: takes its null as well, and leaves standard input open.
void close_graph(std::FILE* in) {
    if (in != nullptr && in != stdin) {
        std::fclose(in);
    }
}

bool refuse_nul(const std::string& text, const char* file, std::FILE* diag) {
    const std::size_t nul = text.find('\0');
    if (nul == std::string::npos) {
        return false;
    }
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n');
    std::fprintf(diag, "%s:%ld: a NUL byte, which no name or number holds\n", file,
                 static_cast<long>(line));
    return true;
}

// Appends the whole stream to text without clearing it first. On a read error the part already
// read stays in text.
bool read_text(std::FILE* in, const char* shown, std::FILE* diag, std::string& text) {
    // A regular file is read in one piece; anything else as it comes.
    if (const std::optional<file_facts> facts = facts_of(in);
        facts && facts->kind == file_kind::regular && facts->size > 0) {
        // Only saves reallocations: the loop reads to the end whatever the size said.
        text.reserve(static_cast<std::size_t>(facts->size));
    }
    char block[1 << 16];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) {
        text.append(block, got);
    }
    // fread gives 0 at the end and on an error alike, so ferror tells them apart; EIO stands in
    // when errno holds no reason.
    if (std::ferror(in)) {
        std::fprintf(diag, "%s: cannot read: %s\n", shown, std::strerror(errno != 0 ? errno : EIO));
        return false;
    }
    return true;
}

}  // namespace colony::formats
