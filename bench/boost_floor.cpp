// The yardstick of reading and the exact path: the least a program does to
// read a DIMACS shortest-path file (or an edge list of names) into Boost's
// compressed sparse row graph and run Dijkstra from one node until another
// is settled. It prints the distance. The program's --exact on the same file
// is measured against it.
// Usage: boost_floor FILE.gr FROM TO   |   boost_floor --names FILE.txt FROM TO
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Reads a whole file into memory, parses it line by line into parallel lists of edges and lengths,
// and builds the graph from them in one go. Dijkstra then runs from the source, and a visitor ends
// it by throwing once the target is reached. Nodes are numbered from 0 inside: names get their
// numbers as they first appear, while numbers in the file and on the command line count from 1.
struct arc {
    double length;
};
using csr = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, arc,
                                               boost::no_property, std::uint32_t, std::uint32_t>;

// Carries no data: it is thrown only to leave Boost's search, which has no return value for
// stopping early.
struct settled {};

// Stops Dijkstra once the target is settled.
class stop_at : public boost::default_dijkstra_visitor {
  public:
    explicit stop_at(std::uint32_t target) : target_(target) {}
    // Called as a vertex leaves the queue; with no negative lengths its distance is final by then,
    // so stopping here loses nothing.
    void examine_vertex(std::uint32_t v, const csr&) const {
        if (v == target_) {
            throw settled{};
        }
    }

  private:
    std::uint32_t target_;
};

// A file that can't be opened gives the same empty text as an empty file.
std::string whole(const char* path) {
    std::string text;
    if (std::FILE* in = std::fopen(path, "rb")) {
        char block[1 << 16];
        for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) {
            text.append(block, got);
        }
        std::fclose(in);
    }
    return text;
}

const char* skip(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t')) {
        ++p;
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    const bool names = argc == 5 && std::strcmp(argv[1], "--names") == 0;
    if (argc != (names ? 5 : 4)) {
        std::fputs("usage: boost_floor [--names] FILE FROM TO\n", stderr);
        return 2;
    }
    const std::string text = whole(argv[names ? 2 : 1]);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    std::vector<arc> lengths;
    std::unordered_map<std::string, std::uint32_t> index;
    std::uint32_t nodes = 0;
    // Numbers names by first appearance: the lines "A B" and "B C" give A 0, B 1 and C 2.
    // try_emplace stores the current count only for a new name, and only then does the count
    // advance.
    const auto node_of = [&](std::string_view name) {
        const auto [it, fresh] = index.try_emplace(std::string(name), nodes);
        nodes += fresh ? 1 : 0;
        return it->second;
    };
    const char* p = text.data();
    const char* const stop = text.data() + text.size();
    while (p < stop) {
        const char* end = static_cast<const char*>(std::memchr(p, '\n', stop - p));
        // The last line may lack its newline; it then ends where the text does.
        end = end == nullptr ? stop : end;
        if (names) {
            const char* a = skip(p, end);
            const char* a_end = a;
            while (a_end < end && *a_end != ' ' && *a_end != '\t') {
                ++a_end;
            }
            const char* b = skip(a_end, end);
            const char* b_end = b;
            while (b_end < end && *b_end != ' ' && *b_end != '\t') {
                ++b_end;
            }
            // from_chars leaves the value alone when it finds no number, so an edge without a
            // length counts as 1.
            double length = 1.0;
            std::from_chars(skip(b_end, end), end, length);
            if (a < a_end && b < b_end) {
                // The source is numbered in a statement of its own: as two arguments of one call,
                // the order of numbering would be unspecified.
                const std::uint32_t from = node_of({a, static_cast<std::size_t>(a_end - a)});
                edges.emplace_back(from, node_of({b, static_cast<std::size_t>(b_end - b)}));
                lengths.push_back({length});
            }
        } else if (*p == 'p') {
            // Steps over the two-letter problem word: "p sp 5 7" sets nodes to 5, and the edge
            // count after it is not read.
            const char* q = skip(p + 1, end) + 2;
            std::from_chars(skip(q, end), end, nodes);
        } else if (*p == 'a') {
            std::uint32_t from = 0;
            std::uint32_t to = 0;
            double length = 0.0;
            const char* q = skip(p + 1, end);
            q = std::from_chars(q, end, from).ptr;
            q = std::from_chars(skip(q, end), end, to).ptr;
            std::from_chars(skip(q, end), end, length);
            // Shifts to numbering from 0: "a 1 2 7" becomes the edge 0 to 1 of length 7.
            edges.emplace_back(from - 1, to - 1);
            lengths.push_back({length});
        }
        p = end + 1;
    }
    std::uint32_t source = 0;
    std::uint32_t target = 0;
    if (names) {
        // at() throws for a name that the file did not contain, rather than adding a node.
        source = index.at(argv[3]);
        target = index.at(argv[4]);
    } else {
        source = static_cast<std::uint32_t>(std::stoul(argv[2]) - 1);
        target = static_cast<std::uint32_t>(std::stoul(argv[3]) - 1);
    }
    // The edges may come in any order, but this constructor passes over them more than once, so
    // they are held in vectors. Each length belongs to the edge at the same position, which is why
    // the two lists are always appended together.
    const csr g(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(), lengths.begin(),
                nodes);
    std::vector<double> distance(nodes, std::numeric_limits<double>::infinity());
    try {
        // Throwing is the usual way out; if the target can't be reached, the search returns
        // normally after exhausting the nodes it can reach.
        boost::dijkstra_shortest_paths(
            g, source,
            boost::weight_map(boost::get(&arc::length, g))
                .distance_map(boost::make_iterator_property_map(distance.begin(),
                                                                boost::get(boost::vertex_index, g)))
                .visitor(stop_at(target)));
    } catch (const settled&) {
    }
    std::printf("%.10g\n", distance[target]);
    return 0;
}
