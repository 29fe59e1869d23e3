// Lower bounds on every node's distance to the food, for a goal-directed
// colony: the straight line where the nodes have positions, and landmarks
// (ALT: Goldberg and Harrelson), the larger of the two; and every node's
// distance to the food. Boost.Graph's Dijkstra on compressed sparse row
// copies of the ants' edges.
#include <algorithm>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths_no_color_map.hpp>
#include <boost/property_map/property_map.hpp>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <future>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "internal/csr.h"
#include "paths/paths.h"

namespace colony {

namespace {

// The edges an ant may take: the ant edges of positive, finite length.
bool walkable(double length) {
    return length > 0.0 && std::isfinite(length);
}

// The ants' edges, forwards or reversed, as one compressed graph.
csr_graph ant_graph(const network& net, bool reversed) {
    std::vector<std::uint32_t> sources;
    std::vector<std::uint32_t> targets;
    std::vector<arc> lengths;
    for (int u = 0; u < net.num(); ++u) {
        for (int s = net.edge_first(u); s < net.edge_first(u + 1); ++s) {
            const double length = net.edge_lengths()[s];
            if (walkable(length)) {
                const auto a = static_cast<std::uint32_t>(u);
                const auto b = static_cast<std::uint32_t>(net.edge_targets()[s]);
                sources.push_back(reversed ? b : a);
                targets.push_back(reversed ? a : b);
                lengths.push_back({length});
            }
        }
    }
    return csr_graph(boost::construct_inplace_from_sources_and_targets, sources, targets, lengths,
                     static_cast<std::uint32_t>(net.num()));
}

// Every node's distance from `source` in g (infinity where it is not reached).
void distances_from(const csr_graph& g, int source, std::vector<double>& distance) {
    const double infinity = std::numeric_limits<double>::infinity();
    distance.assign(boost::num_vertices(g), infinity);
    boost::dijkstra_shortest_paths_no_color_map(
        g, static_cast<std::uint32_t>(source),
        boost::weight_map(boost::get(&arc::length, g))
            .distance_map(boost::make_iterator_property_map(distance.begin(),
                                                            boost::get(boost::vertex_index, g)))
            .distance_inf(infinity));
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A bound that is no number (a node no landmark tells of) bounds nothing.
void keep_finite(std::vector<double>& to_food) {
    for (double& h : to_food) {
        h = std::isfinite(h) && h > 0.0 ? h : 0.0;
    }
}

// The straight line to the food times the smallest ratio of an edge's length
// to its straight line, into `result` (every bound 0 there).
void straight_line(const network& net, goal_bounds& result) {
    const auto line = [&net](int a, int b) {
        return std::hypot(net.place(a).x - net.place(b).x, net.place(a).y - net.place(b).y);
    };
    // The smallest ratio of an edge's length to the straight line it spans:
    // no way is shorter than the line times it.
    double scale = std::numeric_limits<double>::infinity();
    for (int u = 0; u < net.num(); ++u) {
        for (int s = net.edge_first(u); s < net.edge_first(u + 1); ++s) {
            const double length = net.edge_lengths()[s];
            const double straight = line(u, net.edge_targets()[s]);
            if (walkable(length) && straight > 0.0) {
                scale = std::min(scale, length / straight);
            }
        }
    }
    result.scale = std::isfinite(scale) ? scale : 0.0;
    for (int v = 0; v < net.num(); ++v) {
        result.to_food[static_cast<std::size_t>(v)] = result.scale * line(v, net.food());
    }
    keep_finite(result.to_food);
}

// Work to be run now on another thread when there are threads to spare, or
// on this one when its result is asked for when there are not.
template <typename Work>
auto later(int threads, Work work) {
    return std::async(threads > 1 ? std::launch::async : std::launch::deferred, std::move(work));
}

// The node of the largest finite, positive `by`, the lowest such; -1 when none.
int farthest(const std::vector<double>& by) {
    int pick = -1;
    for (std::size_t v = 0; v < by.size(); ++v) {
        if (std::isfinite(by[v]) && by[v] > 0.0 &&
            (pick < 0 || by[v] > by[static_cast<std::size_t>(pick)])) {
            pick = static_cast<int>(v);
        }
    }
    return pick;
}

// A landmark's distances taken in: d(v, food) >= d(L, food) - d(L, v)
// (`forward`, from_landmark d(L, v)) or >= d(v, L) - d(food, L) (backward,
// d(v, L)), and each node's nearest distance from (or to) a landmark.
void take_in(const std::vector<double>& distance, bool forward, std::size_t food,
             std::vector<double>& h, std::vector<double>& nearest) {
    const double at_food = distance[food];
    for (std::size_t v = 0; v < distance.size(); ++v) {
        const double bound = forward ? at_food - distance[v] : distance[v] - at_food;
        if (!std::isnan(bound)) {
            h[v] = std::max(h[v], bound);
        }
        nearest[v] = std::min(nearest[v], distance[v]);
    }
}

// A backward search: on a thread of its own when there are threads to spare.
std::future<std::vector<double>> backwards_from(const csr_graph& backward, int source,
                                                int threads) {
    return later(threads, [&backward, source] {
        std::vector<double> distance;
        distances_from(backward, source, distance);
        return distance;
    });
}

// What the landmarks' searches held at most beyond the network: the
// distance arrays (the backward searches' at most at once, and the
// food's), the two farthest-point arrays and the two graphs of `edges`.
std::size_t landmark_bytes(std::size_t n, std::size_t edges, std::size_t most_running) {
    return (3 + std::max<std::size_t>(most_running, 1)) * n * sizeof(double) +
           2 * (edges * (sizeof(arc) + sizeof(std::uint32_t)) + (n + 1) * sizeof(std::uint32_t));
}

// ALT's bounds, raising those `result` holds where they are larger. The
// forward searches choose the landmarks one after another on this thread;
// each landmark's backward search runs beside the next ones (up to
// `threads` - 1 at once) and is taken in when done. Every bound is a
// largest and every farthest-point distance a smallest, of the same numbers
// whatever order they come in: the bounds are the same on any number of
// threads, bit for bit.
void landmark_bounds(const network& net, int count, int most, double wanted, int threads,
                     goal_bounds& result) {
    const auto n = static_cast<std::size_t>(net.num());
    const double infinity = std::numeric_limits<double>::infinity();
    // The two copies are made one after the other on this thread: made
    // beside each other or beside a search, their edge lists would take
    // memory of their own.
    const csr_graph forward = ant_graph(net, false);
    const csr_graph backward = ant_graph(net, true);
    std::vector<double> from_landmark;  // d(L, v)
    // Farthest-point selection: each landmark is the node farthest from
    // those chosen before (by the smallest of its distances from them),
    // among the nodes they reach; the first is the farthest from the food.
    // Where the food reaches no node (a DAG's sink), the distances to the
    // food and to the landmarks stand in: the first is then the farthest
    // node from which the food is reached.
    std::vector<double> nearest(n, infinity);
    std::vector<double> nearest_to(n, infinity);  // by the distances to the landmarks
    distances_from(forward, net.food(), from_landmark);
    std::vector<double>& h = result.to_food;
    const auto food = static_cast<std::size_t>(net.food());
    // The backward searches under way, oldest first, and the most at once.
    std::deque<std::future<std::vector<double>>> running;
    std::size_t most_running = 0;
    const auto take_oldest = [&] {
        take_in(running.front().get(), false, food, h, nearest_to);  // d(v, L)
        running.pop_front();
    };
    // The anthill's distance to the food, which the bound is measured
    // against: from the first search where the graph is undirected, or from
    // one more backwards from the food, taken when it is needed.
    double anthill = infinity;
    std::future<std::vector<double>> to_food;
    int landmark = farthest(from_landmark);
    if (net.undirected()) {
        anthill = from_landmark[0];
    }
    if (landmark < 0 || !net.undirected()) {
        to_food = backwards_from(backward, net.food(), threads);
    }
    if (landmark < 0) {
        const std::vector<double> to = to_food.get();
        anthill = to[0];
        landmark = farthest(to);
    }
    const auto measured_quality = [&]() -> std::optional<double> {
        while (!running.empty()) {
            take_oldest();
        }
        if (to_food.valid()) {
            anthill = to_food.get()[0];
        }
        if (!std::isfinite(anthill) || anthill <= 0.0) {
            return std::nullopt;
        }
        return h[0] / anthill;
    };
    const auto more = [&](int k) {
        if (k < count) {
            return true;
        }
        if (k >= most) {
            return false;
        }
        const std::optional<double> quality = measured_quality();
        return quality && *quality < wanted;
    };
    for (int k = 0; landmark >= 0 && more(k); ++k) {
        result.landmarks.push_back(landmark);
        // Two backward searches under way keep up with the forward ones,
        // which take as long: more would hold more distance arrays for
        // nothing.
        while (running.size() >= static_cast<std::size_t>(std::clamp(threads - 1, 1, 2))) {
            take_oldest();
        }
        running.push_back(backwards_from(backward, landmark, threads));
        most_running = std::max(most_running, running.size());
        distances_from(forward, landmark, from_landmark);
        take_in(from_landmark, true, food, h, nearest);
        if (threads <= 1) {
            take_oldest();  // one thread: each search in its turn, as it always was
        }
        landmark = farthest(nearest);
        if (landmark < 0) {
            while (!running.empty()) {
                take_oldest();
            }
            landmark = farthest(nearest_to);
        }
    }
    const std::optional<double> quality = measured_quality();
    keep_finite(h);
    if (quality) {
        result.quality = std::clamp(*quality, 0.0, 1.0);
    }
    result.bytes += landmark_bytes(n, boost::num_edges(forward), most_running);
}

}  // namespace

std::vector<double> distances_to_food(const network& net) {
    std::vector<double> distance(static_cast<std::size_t>(net.num()),
                                 std::numeric_limits<double>::infinity());
    if (net.valid(net.food())) {
        distances_from(ant_graph(net, true), net.food(), distance);
    }
    return distance;
}

goal_bounds find_goal_bounds(const network& net, int landmarks, int most, double wanted,
                             int threads) {
    const auto start = std::chrono::steady_clock::now();
    goal_bounds result;
    result.to_food.assign(static_cast<std::size_t>(net.num()), 0.0);
    result.bytes = result.to_food.size() * sizeof(double);
    if (net.valid(net.food())) {
        if (net.placed()) {
            straight_line(net, result);
        }
        if (landmarks > 0) {
            landmark_bounds(net, landmarks, std::max(landmarks, most), wanted, threads, result);
        }
    }
    result.seconds = seconds_since(start);
    return result;
}

}  // namespace colony
