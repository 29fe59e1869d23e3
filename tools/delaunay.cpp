// A planar road-like graph: the Delaunay triangulation of random crossings
// (the dual of Boost.Polygon's Voronoi diagram), a few streets removed and a
// few one way, written as DIMACS with the crossings' positions.
//
// Usage: colony_delaunay N SEED CO_FILE [REMOVED [ONE_WAY]]
//   N crossings at random in a square of side 100 * sqrt(N) (metres, no two
//   alike); each Delaunay edge a street both ways, its length the distance
//   rounded up; with chance REMOVED (0.05) a street is left out and with
//   chance ONE_WAY (0.05) it goes one way only, drawn either way. Node 1 is
//   the crossing nearest the square's lower left corner, node N the one
//   nearest its upper right: corner to corner is 1 to N.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/polygon/voronoi.hpp>

namespace {

// splitmix64: the same draws on every machine for the same seed.
class draws {
  public:
    explicit draws(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27U)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31U);
    }
    // In [0, 1), from the top 53 bits.
    double unit() { return static_cast<double>(next() >> 11U) * 0x1.0p-53; }
    int below(int n) { return static_cast<int>(unit() * n); }

  private:
    std::uint64_t state_;
};

struct street {
    int a;
    int b;
    long long length;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: colony_delaunay N SEED CO_FILE [REMOVED [ONE_WAY]]\n";
        return 2;
    }
    const int n = std::stoi(argv[1]);
    const std::uint64_t seed = std::stoull(argv[2]);
    const std::string co_file = argv[3];
    const double removed = argc > 4 ? std::stod(argv[4]) : 0.05;
    const double one_way = argc > 5 ? std::stod(argv[5]) : 0.05;
    if (n < 3 || removed < 0 || removed > 1 || one_way < 0 || one_way > 1) {
        std::cerr << "colony_delaunay: N at least 3, shares within 0 .. 1\n";
        return 2;
    }
    const int side = static_cast<int>(std::ceil(100.0 * std::sqrt(static_cast<double>(n))));
    draws draw(seed);
    using point = boost::polygon::point_data<int>;
    std::vector<point> points;
    std::set<std::pair<int, int>> taken;
    while (static_cast<int>(points.size()) < n) {
        const int x = draw.below(side + 1);
        const int y = draw.below(side + 1);
        if (taken.insert({x, y}).second) {
            points.emplace_back(x, y);
        }
    }
    // The corners' crossings become nodes 1 and N.
    const auto nearest = [&](int cx, int cy) {
        const auto by = [&](const point& p) {
            const double dx = p.x() - cx;
            const double dy = p.y() - cy;
            return dx * dx + dy * dy;
        };
        return static_cast<int>(
            std::min_element(points.begin(), points.end(),
                             [&](const point& p, const point& q) { return by(p) < by(q); }) -
            points.begin());
    };
    const int low = nearest(0, 0);
    std::swap(points[0], points[static_cast<std::size_t>(low)]);
    int high = nearest(side, side);
    if (high == 0) {
        high = 1;  // only where the square holds next to nothing
    }
    std::swap(points[static_cast<std::size_t>(n - 1)], points[static_cast<std::size_t>(high)]);

    boost::polygon::voronoi_diagram<double> diagram;
    boost::polygon::construct_voronoi(points.begin(), points.end(), &diagram);
    std::vector<street> streets;
    for (const auto& edge : diagram.edges()) {
        const auto a = static_cast<int>(edge.cell()->source_index());
        const auto b = static_cast<int>(edge.twin()->cell()->source_index());
        if (!edge.is_primary() || a >= b) {
            continue;  // each Delaunay edge once
        }
        const double dx =
            points[static_cast<std::size_t>(a)].x() - points[static_cast<std::size_t>(b)].x();
        const double dy =
            points[static_cast<std::size_t>(a)].y() - points[static_cast<std::size_t>(b)].y();
        streets.push_back({a, b, static_cast<long long>(std::ceil(std::sqrt(dx * dx + dy * dy)))});
    }
    std::sort(streets.begin(), streets.end(), [](const street& s, const street& t) {
        return std::pair(s.a, s.b) < std::pair(t.a, t.b);
    });
    std::vector<std::pair<std::pair<int, int>, long long>> arcs;
    for (const street& s : streets) {
        const double fate = draw.unit();
        if (fate < removed) {
            continue;
        }
        if (fate < removed + one_way) {
            if (draw.unit() < 0.5) {
                arcs.push_back({{s.a, s.b}, s.length});
            } else {
                arcs.push_back({{s.b, s.a}, s.length});
            }
            continue;
        }
        arcs.push_back({{s.a, s.b}, s.length});
        arcs.push_back({{s.b, s.a}, s.length});
    }
    std::printf("c planar road-like graph: Delaunay triangulation of %d crossings, seed %llu\n", n,
                static_cast<unsigned long long>(seed));
    std::printf("c streets removed with chance %g, one way with chance %g\n", removed, one_way);
    std::printf("p sp %d %zu\n", n, arcs.size());
    for (const auto& [ends, length] : arcs) {
        std::printf("a %d %d %lld\n", ends.first + 1, ends.second + 1, length);
    }
    std::ofstream co(co_file);
    co << "c crossings of the planar road-like graph, metres\np aux sp co " << n << '\n';
    for (int v = 0; v < n; ++v) {
        co << "v " << v + 1 << ' ' << points[static_cast<std::size_t>(v)].x() << ' '
           << points[static_cast<std::size_t>(v)].y() << '\n';
    }
    return co ? 0 : 1;
}
