// The shortest way within a set of nodes (the local search's corridor):
// Boost.Graph's Dijkstra on a compressed sparse row copy of the edges among
// them, its vertices the nodes' places in the set, each distance carried
// with its vertex so that equal distances settle in the order of the places.
#include <algorithm>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths_no_color_map.hpp>
#include <boost/property_map/property_map.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "paths/paths.h"

namespace colony {

namespace {

// An edge among the nodes: its length, the place of its target, its slot.
struct step {
    double length;
    std::uint32_t to;
    int slot;
};

// A distance and the place it is of: ordered by the distance, then by the
// place, so that no two places are ever equal in the queue.
struct reach {
    double length;
    std::uint32_t at;
};

struct shorter {
    bool operator()(const reach& a, const reach& b) const {
        return a.length < b.length || (a.length == b.length && a.at < b.at);
    }
    bool operator()(const step& w, const reach& zero) const { return w.length < zero.length; }
};

struct extended {
    reach operator()(const reach& a, const step& w) const { return {a.length + w.length, w.to}; }
};

using step_graph =
    boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, step,
                                       boost::no_property, std::uint32_t, std::uint32_t>;

struct at_goal {};

// Stops the search at the goal, and keeps the slot and the place each
// place was last reached by.
class recorder : public boost::default_dijkstra_visitor {
  public:
    recorder(std::uint32_t goal, std::vector<int>& via, std::vector<std::uint32_t>& from)
        : goal_(goal), via_(&via), from_(&from) {}
    void examine_vertex(std::uint32_t v, const step_graph&) const {
        if (v == goal_) {
            throw at_goal{};
        }
    }
    void edge_relaxed(const boost::graph_traits<step_graph>::edge_descriptor& e,
                      const step_graph& g) const {
        const std::uint32_t to = boost::target(e, g);
        (*via_)[to] = g[e].slot;
        (*from_)[to] = boost::source(e, g);
    }

  private:
    std::uint32_t goal_;
    std::vector<int>* via_;
    std::vector<std::uint32_t>* from_;
};

}  // namespace

way_within shortest_within(const network& net, const std::vector<int>& nodes, std::size_t first,
                           int goal, const std::vector<int>& place_of) {
    way_within way;
    const int goal_place = place_of[static_cast<std::size_t>(goal)] - 1;
    if (goal_place < 0) {
        return way;
    }
    // The edges among the nodes, by place and in slot order: sorted as given.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ends;
    std::vector<step> steps;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const int v = nodes[k];
        for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
            const double length = net.edge_lengths()[s];
            const int to = place_of[static_cast<std::size_t>(net.edge_targets()[s])] - 1;
            if (length > 0.0 && std::isfinite(length) && to >= 0) {
                ends.emplace_back(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(to));
                steps.push_back({length, static_cast<std::uint32_t>(to), s});
            }
        }
    }
    const step_graph g(boost::edges_are_sorted, ends.begin(), ends.end(), steps.begin(),
                       static_cast<std::uint32_t>(nodes.size()));
    const double infinity = std::numeric_limits<double>::infinity();
    const reach none{infinity, std::numeric_limits<std::uint32_t>::max()};
    std::vector<reach> distance(nodes.size(), none);
    std::vector<int> via(nodes.size(), -1);
    std::vector<std::uint32_t> from(nodes.size(), 0);
    const auto start = static_cast<std::uint32_t>(first);
    distance[start] = {0.0, start};
    try {
        boost::dijkstra_shortest_paths_no_color_map_no_init(
            g, start, boost::dummy_property_map(),
            boost::make_iterator_property_map(distance.begin(), boost::get(boost::vertex_index, g)),
            boost::get(boost::edge_bundle, g), boost::get(boost::vertex_index, g), shorter(),
            extended(), none, reach{0.0, 0},
            recorder(static_cast<std::uint32_t>(goal_place), via, from));
    } catch (const at_goal&) {
    }
    const auto goal_at = static_cast<std::uint32_t>(goal_place);
    if (!(distance[goal_at].length < infinity)) {
        return way;
    }
    way.found = true;
    way.length = distance[goal_at].length;
    for (std::uint32_t k = goal_at; via[k] >= 0; k = from[k]) {
        way.slots.push_back(via[k]);
    }
    std::reverse(way.slots.begin(), way.slots.end());
    return way;
}

}  // namespace colony
