// The shortest way within a set of nodes (the local search's corridor):
// Boost.Graph's Dijkstra on the network's edges among them, seen in place
// through a graph of the set's places (no copy is made: a node's edges are
// read as the search reaches it), each distance carried with its place so
// that equal distances settle in the order of the places.
#include <algorithm>
#include <boost/graph/dijkstra_shortest_paths_no_color_map.hpp>
#include <boost/graph/graph_traits.hpp>
#include <boost/iterator/counting_iterator.hpp>
#include <boost/iterator/iterator_facade.hpp>
#include <boost/property_map/property_map.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "paths/paths.h"

namespace colony {

namespace {

// The set's nodes by place, and each node's place plus one (0: not in it).
struct corridor_graph {
    const network* net;
    const std::vector<int>* nodes;
    const std::vector<int>* place_of;
};

// An edge among the set's nodes: its ends by place, its slot and length.
struct corridor_edge {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    int slot = -1;
    double length = 0.0;
};

// A place's edges to others of the set, of positive, finite length, in slot order.
class corridor_out_edges
    : public boost::iterator_facade<corridor_out_edges, corridor_edge, boost::forward_traversal_tag,
                                    corridor_edge> {
  public:
    corridor_out_edges() = default;
    corridor_out_edges(const corridor_graph* g, std::uint32_t from, int slot, int end)
        : g_(g), from_(from), slot_(slot), end_(end) {
        skip();
    }

  private:
    friend class boost::iterator_core_access;
    int target_place() const {
        return (*g_->place_of)[static_cast<std::size_t>(g_->net->edge_targets()[slot_])] - 1;
    }
    bool taken() const {
        const double length = g_->net->edge_lengths()[slot_];
        return length > 0.0 && std::isfinite(length) && target_place() >= 0;
    }
    void skip() {
        while (slot_ < end_ && !taken()) {
            ++slot_;
        }
    }
    void increment() {
        ++slot_;
        skip();
    }
    bool equal(const corridor_out_edges& other) const { return slot_ == other.slot_; }
    corridor_edge dereference() const {
        return {from_, static_cast<std::uint32_t>(target_place()), slot_,
                g_->net->edge_lengths()[slot_]};
    }

    const corridor_graph* g_ = nullptr;
    std::uint32_t from_ = 0;
    int slot_ = 0;
    int end_ = 0;
};

}  // namespace

}  // namespace colony

namespace boost {

template <>
struct graph_traits<colony::corridor_graph> {
    using vertex_descriptor = std::uint32_t;
    using edge_descriptor = colony::corridor_edge;
    using directed_category = directed_tag;
    using edge_parallel_category = disallow_parallel_edge_tag;
    struct traversal_category : incidence_graph_tag, vertex_list_graph_tag {};
    using out_edge_iterator = colony::corridor_out_edges;
    using vertex_iterator = counting_iterator<std::uint32_t>;
    using degree_size_type = std::size_t;
    using vertices_size_type = std::size_t;
    using edges_size_type = std::size_t;
    static vertex_descriptor null_vertex() { return std::numeric_limits<std::uint32_t>::max(); }
};

}  // namespace boost

namespace colony {

namespace {

std::pair<corridor_out_edges, corridor_out_edges> out_edges(std::uint32_t v,
                                                            const corridor_graph& g) {
    const int node = (*g.nodes)[v];
    const int end = g.net->edge_first(node + 1);
    return {corridor_out_edges(&g, v, g.net->edge_first(node), end),
            corridor_out_edges(&g, v, end, end)};
}
std::uint32_t source(const corridor_edge& e, const corridor_graph&) {
    return e.from;
}
std::uint32_t target(const corridor_edge& e, const corridor_graph&) {
    return e.to;
}
std::size_t num_vertices(const corridor_graph& g) {
    return g.nodes->size();
}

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
    bool operator()(const corridor_edge& e, const reach& zero) const {
        return e.length < zero.length;
    }
};

struct extended {
    reach operator()(const reach& a, const corridor_edge& e) const {
        return {a.length + e.length, e.to};
    }
};

struct at_goal {};

// Stops the search at the goal, and keeps the slot and the place each
// place was last reached by.
class recorder : public boost::default_dijkstra_visitor {
  public:
    recorder(std::uint32_t goal, std::vector<int>& via, std::vector<std::uint32_t>& from)
        : goal_(goal), via_(&via), from_(&from) {}
    void examine_vertex(std::uint32_t v, const corridor_graph&) const {
        if (v == goal_) {
            throw at_goal{};
        }
    }
    void edge_relaxed(const corridor_edge& e, const corridor_graph&) const {
        (*via_)[e.to] = e.slot;
        (*from_)[e.to] = e.from;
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
    const corridor_graph g{&net, &nodes, &place_of};
    const double infinity = std::numeric_limits<double>::infinity();
    const reach none{infinity, std::numeric_limits<std::uint32_t>::max()};
    std::vector<reach> distance(nodes.size(), none);
    std::vector<int> via(nodes.size(), -1);
    std::vector<std::uint32_t> from(nodes.size(), 0);
    const auto start = static_cast<std::uint32_t>(first);
    const auto goal_at = static_cast<std::uint32_t>(goal_place);
    distance[start] = {0.0, start};
    try {
        boost::dijkstra_shortest_paths_no_color_map_no_init(
            g, start, boost::dummy_property_map(),
            boost::make_iterator_property_map(distance.begin(),
                                              boost::typed_identity_property_map<std::uint32_t>()),
            boost::typed_identity_property_map<corridor_edge>(),
            boost::typed_identity_property_map<std::uint32_t>(), shorter(), extended(), none,
            reach{0.0, 0}, recorder(goal_at, via, from));
    } catch (const at_goal&) {
    }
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
