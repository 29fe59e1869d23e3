// A graph a program holds in memory rather than in a file: its edges by node
// number, made a network by the named formats' rules.
#include <cmath>
#include <cstdio>
#include <new>

#include "internal/builder.h"

namespace colony {

// Nodes are numbered 0 to nodes - 1, and so are start, food and the edges' ends. Each refusal is
// said on diag under the name shown and gives nullopt.
std::optional<network> network_of_edges(int nodes, const std::vector<held_edge>& edges, int start,
                                        int food, bool undirected, const char* shown,
                                        std::FILE* diag) {
    if (nodes <= 0) {
        std::fprintf(diag, "%s: the graph holds no node\n", shown);
        return std::nullopt;
    }
    const auto inside = [nodes](int v) { return v >= 0 && v < nodes; };
    if (!inside(start) || !inside(food)) {
        // If start is inside, food must be the one outside; when both are outside, the anthill is
        // named.
        std::fprintf(diag, "%s: the %s is not one of its %d nodes\n", shown,
                     inside(start) ? "food" : "anthill", nodes);
        return std::nullopt;
    }
    // Covers the builder's growth and finish() alike, so running out of memory becomes a message
    // and not an exception for the caller.
    try {
        formats::builder b(shown, diag);
        // Counts from 0, not the builder's default 1, to match the held edges' numbers.
        b.number_nodes(nodes, 0);
        b.expect_edges(edges.size());
        for (std::size_t k = 0; k < edges.size(); ++k) {
            const held_edge& e = edges[k];
            if (!inside(e.from) || !inside(e.to)) {
                std::fprintf(diag, "%s: edge %zu: its node %d is not one of the %d nodes\n", shown,
                             k, inside(e.from) ? e.to : e.from, nodes);
                return std::nullopt;
            }
            if (!std::isfinite(e.length)) {
                std::fprintf(diag,
                             "%s: edge %zu (%d -> %d): the length %g is not a finite number\n",
                             shown, k, e.from, e.to, e.length);
                return std::nullopt;
            }
            b.edge(e.from, e.to, e.length, 0);
        }
        return b.finish(start, food, undirected);
    } catch (const std::bad_alloc&) {
        std::fprintf(diag, "%s: not enough memory for the graph\n", shown);
        return std::nullopt;
    }
}

}  // namespace colony
