// The distances to the food an exact path walks along: Boost.Graph's
// Dijkstra, stopped once node 0 is settled, or Bellman-Ford where a length
// is negative, on a compressed sparse row copy of the reversed pairs.
#include <boost/graph/bellman_ford_shortest_paths.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/property_map/property_map.hpp>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "internal/csr.h"
#include "paths/paths.h"

namespace colony {

namespace {

// Ends Dijkstra's search once every node no farther from the food than node 0
// is settled: the walk from node 0 reads no other distance (a node still
// waiting holds a distance above node 0's, which no step of a shortest way
// from node 0 can match).
struct far_enough {};

class stop_beyond_start : public boost::default_dijkstra_visitor {
  public:
    // Boost copies its visitors: the state lives with the caller.
    stop_beyond_start(const std::vector<double>& to_go, bool& start_settled)
        : to_go_(&to_go), start_settled_(&start_settled) {}
    void examine_vertex(std::uint32_t v, const csr_graph&) const {
        if (*start_settled_ && (*to_go_)[v] > (*to_go_)[0]) {
            throw far_enough{};
        }
        *start_settled_ = *start_settled_ || v == 0;
    }

  private:
    const std::vector<double>* to_go_;
    bool* start_settled_;
};

}  // namespace

std::optional<std::vector<double>> exact_distances_to_food(const network& net,
                                                           const std::vector<char>& from_start) {
    const auto n = static_cast<std::size_t>(net.num());
    // The reversed pairs, as the compressed graph takes them in place: their
    // sources, targets and lengths, with no copy of them made. They are laid
    // out by source already (a counting sort over the pairs' targets), so
    // that the graph's own ordering moves nothing.
    const auto taken = [&](int from, int s) {
        return (from_start.empty() || from_start[static_cast<std::size_t>(from)] != 0) &&
               net.exact_usable(s);
    };
    std::vector<std::uint32_t> first(n + 1, 0);
    for (int from = 0; from < net.num(); ++from) {
        for (int s = net.pair_first(from); s < net.pair_first(from + 1); ++s) {
            if (taken(from, s)) {
                ++first[static_cast<std::size_t>(net.pair_to(s)) + 1];
            }
        }
    }
    for (std::size_t v = 1; v <= n; ++v) {
        first[v] += first[v - 1];
    }
    std::vector<std::uint32_t> sources(first[n]);
    std::vector<std::uint32_t> targets(first[n]);
    std::vector<arc> lengths(first[n]);
    bool negative = false;
    for (int from = 0; from < net.num(); ++from) {
        for (int s = net.pair_first(from); s < net.pair_first(from + 1); ++s) {
            if (taken(from, s)) {
                const auto to = static_cast<std::size_t>(net.pair_to(s));
                const std::uint32_t at = first[to]++;
                sources[at] = static_cast<std::uint32_t>(to);
                targets[at] = static_cast<std::uint32_t>(from);
                lengths[at] = {net.pair_length(s)};
                negative = negative || net.pair_length(s) < 0.0;
            }
        }
    }
    first = std::vector<std::uint32_t>();  // its memory given back before the graph is built
    const csr_graph rg(boost::construct_inplace_from_sources_and_targets, sources, targets, lengths,
                       static_cast<std::uint32_t>(n));
    const double infinity = std::numeric_limits<double>::infinity();
    std::vector<double> to_go(n, infinity);
    const auto source = static_cast<std::uint32_t>(net.food());
    const auto weight = boost::get(&arc::length, rg);
    const auto distance =
        boost::make_iterator_property_map(to_go.begin(), boost::get(boost::vertex_index, rg));
    if (negative) {
        to_go[source] = 0.0;
        if (!boost::bellman_ford_shortest_paths(
                rg, static_cast<int>(n),
                boost::weight_map(weight).distance_map(distance).root_vertex(source).distance_inf(
                    infinity))) {
            return std::nullopt;
        }
    } else {
        bool start_settled = false;
        try {
            boost::dijkstra_shortest_paths(
                rg, source,
                boost::weight_map(weight).distance_map(distance).distance_inf(infinity).visitor(
                    stop_beyond_start(to_go, start_settled)));
        } catch (const far_enough&) {
        }
    }
    return to_go;
}

}  // namespace colony
