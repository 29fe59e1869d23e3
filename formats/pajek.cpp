// Pajek .net files as NetworkX and igraph write them: "*vertices N", then a
// line per vertex (its number, its label, quoted or not, and coordinates and
// a shape that are not read), then "*arcs" (directed) and "*edges"
// (undirected) sections of "FROM TO [WEIGHT]" lines, by vertex number. The
// vertices are named by their labels (by their numbers where none is given);
// an edge without a weight has length 1. The list forms (*arcslist,
// *edgeslist), *matrix and a graph of several networks are not read.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "internal/builder.h"

namespace colony::formats {

namespace {

// A line's words, a "quoted label" one word without its quotes.
std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < line.size();) {
        if (line[at] == ' ' || line[at] == '\t' || line[at] == '\r') {
            ++at;
            continue;
        }
        if (line[at] == '"') {
            const std::size_t end = line.find('"', at + 1);
            const std::size_t stop = end == std::string::npos ? line.size() : end;
            words.push_back(line.substr(at + 1, stop - at - 1));
            at = stop + 1;
            continue;
        }
        const std::size_t end = line.find_first_of(" \t\r", at);
        const std::size_t stop = end == std::string::npos ? line.size() : end;
        words.push_back(line.substr(at, stop - at));
        at = stop;
    }
    return words;
}

std::string lowered(std::string word) {
    for (char& c : word) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return word;
}

// The nodes of `count` vertices, by vertex number - 1. A vertex's label is
// its last line's; the vertices no line labels are named by their numbers,
// without a table of names when none is labelled.
std::vector<int> made_nodes(std::vector<std::pair<int, std::string>>& labels, long long count,
                            builder& b) {
    std::vector<int> node_of;
    std::stable_sort(labels.begin(), labels.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<int, std::string>> last;
    for (auto& l : labels) {
        if (!last.empty() && last.back().first == l.first) {
            last.back() = std::move(l);
        } else {
            last.push_back(std::move(l));
        }
    }
    const bool labelled =
        std::any_of(last.begin(), last.end(), [](const auto& l) { return !l.second.empty(); });
    if (!labelled) {
        b.number_nodes(static_cast<int>(count));
        for (int v = 0; v < count; ++v) {
            node_of.push_back(v);
        }
    } else {
        std::size_t k = 0;
        for (long long v = 0; v < count; ++v) {
            const bool given = k < last.size() && last[k].first == v && !last[k].second.empty();
            node_of.push_back(b.node(given ? last[k].second : std::to_string(v + 1)));
            k += k < last.size() && last[k].first == v ? 1 : 0;
        }
    }
    return node_of;
}

}  // namespace

bool read_pajek(const std::string& text, const char* file, std::FILE* diag, builder& b,
                self_description& self) {
    std::istringstream lines(text.substr(bom_length(text)));
    std::string line;
    int number = 0;
    enum class section { none, vertices, arcs, edges } in = section::none;
    long long count = -1;
    // The labels the vertex lines give, by vertex number - 1 (the last of a
    // vertex's lines): no room for the vertices that no line names.
    std::vector<std::pair<int, std::string>> labels;
    bool arcs = false;
    bool edges = false;
    std::vector<given_edge> given_edges;  // by vertex number - 1 until the nodes are made
    while (std::getline(lines, line)) {
        ++number;
        const std::vector<std::string> w = words_of(line);
        if (w.empty() || w[0][0] == '%') {
            continue;
        }
        if (w[0][0] == '*') {
            const std::string head = lowered(w[0]);
            if (head == "*vertices" && w.size() >= 2 && count < 0) {
                int n = 0;
                if (scan_whole_int(w[1], n) != scan::good || n < 0) {
                    std::fprintf(diag, "%s:%d: *vertices needs a count of vertices\n", file,
                                 number);
                    return false;
                }
                if (n > most_declared_nodes) {
                    std::fprintf(diag, "%s:%d: the vertex count must lie in 0 .. %lld\n", file,
                                 number, most_declared_nodes);
                    return false;
                }
                if (!room_for(n, 0, file, number, diag)) {
                    return false;
                }
                count = n;
                in = section::vertices;
            } else if (head == "*arcs" || head == "*edges") {
                in = head == "*arcs" ? section::arcs : section::edges;
                (head == "*arcs" ? arcs : edges) = true;
            } else if (head == "*network") {
                continue;
            } else {
                std::fprintf(diag, "%s:%d: %s is not read: only *vertices, *arcs and *edges are\n",
                             file, number, w[0].c_str());
                return false;
            }
            continue;
        }
        if (in == section::none) {
            std::fprintf(diag, "%s:%d: a line before *vertices\n", file, number);
            return false;
        }
        int first = 0;
        if (scan_whole_int(w[0], first) != scan::good || first < 1 || first > count) {
            std::fprintf(diag, "%s:%d: '%s' is not a vertex number from 1 to %lld\n", file, number,
                         w[0].c_str(), count);
            return false;
        }
        if (in == section::vertices) {
            labels.emplace_back(first - 1, w.size() >= 2 ? w[1] : "");
            continue;
        }
        int second = 0;
        if (w.size() < 2 || scan_whole_int(w[1], second) != scan::good || second < 1 ||
            second > count) {
            std::fprintf(diag, "%s:%d: an arc or edge needs two vertex numbers from 1 to %lld\n",
                         file, number, count);
            return false;
        }
        double length = 1.0;
        if (w.size() >= 3 && !finite_length(w[2], length)) {
            std::fprintf(diag, "%s:%d: the weight of %d -> %d is not a finite number: '%s'\n", file,
                         number, first, second, w[2].c_str());
            return false;
        }
        given_edges.push_back({first - 1, second - 1, length, number, in == section::arcs});
    }
    if (count < 0) {
        std::fprintf(diag, "%s: not a Pajek file: no *vertices line\n", file);
        return false;
    }
    const std::vector<int> node_of = made_nodes(labels, count, b);
    if (b.nodes() != static_cast<std::size_t>(count)) {
        std::fprintf(diag, "%s: two vertices have one label: the labels must name them\n", file);
        return false;
    }
    for (given_edge& e : given_edges) {
        e.from = node_of[static_cast<std::size_t>(e.from)];
        e.to = node_of[static_cast<std::size_t>(e.to)];
    }
    self.undirected = edges && !arcs;
    b.edges(given_edges, self.undirected);
    return true;
}

}  // namespace colony::formats
