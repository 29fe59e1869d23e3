// The frames a report plays back: the edges it draws, and a recorder that
// keeps at most a hundred moments of a run, spread over it.
#include "replay/replay.h"

namespace colony {

namespace {

// Calls each(edge) for every edge a drawing shows, in the order drawn.
template <class Each>
void for_each_drawn_edge(const network& net, const Each& each) {
    for (int from = 0; from < net.num(); ++from) {
        for (int s = net.edge_first(from); s < net.edge_first(from + 1); ++s) {
            const int to = net.edge_targets()[s];
            const double length = net.edge_lengths()[s];
            int reverse = -1;
            if (net.undirected()) {
                reverse = net.find_edge(to, from);
                if (reverse >= 0 && to < from && net.edge_lengths()[reverse] == length) {
                    continue;  // drawn from its lower end
                }
                if (reverse >= 0 && net.edge_lengths()[reverse] != length) {
                    reverse = -1;  // two edges of their own
                }
            }
            each(drawn_edge{from, to, length, s, reverse});
        }
    }
}

}  // namespace

std::vector<drawn_edge> drawn_edges(const network& net) {
    std::vector<drawn_edge> edges;
    for_each_drawn_edge(net, [&edges](const drawn_edge& e) { edges.push_back(e); });
    return edges;
}

frame_recorder::frame_recorder(const network& net, long long ants, int most, bool with_levels)
    : ants_(ants), most_(std::max(1, most)) {
    for_each_drawn_edge(net, [this](const drawn_edge&) { ++drawn_count_; });
    keeps_levels_ = with_levels && drawn_count_ <= page_draw_limit;
    if (keeps_levels_) {
        edges_ = drawn_edges(net);
    }
}

void frame_recorder::see(const colony_moment& moment) {
    const std::optional<double> best = moment.best != nullptr && moment.best->found
                                           ? std::optional<double>(moment.best->length)
                                           : std::nullopt;
    curve_.emplace_back(moment.walks, best);
    // Frame k (from 1) is due at k / most of the walks; the last at the end.
    const long long due =
        ants_ * static_cast<long long>(frames_.size() + 1) / static_cast<long long>(most_);
    const bool last = moment.walks >= ants_;
    if (!last && moment.walks < due) {
        return;
    }
    if (!frames_.empty() && frames_.back().walks == moment.walks) {
        frames_.pop_back();  // the same moment seen again (the run's closing one)
    }
    if (static_cast<int>(frames_.size()) >= most_) {
        frames_.pop_back();  // the run's last moment takes the last frame's place
    }
    frame f;
    f.walks = moment.walks;
    f.lost = moment.lost;
    f.best = best;
    f.epoch = moment.epoch;
    if (best) {
        f.agreement = trail_agreement(*moment.state, moment.best->nodes);
    }
    const auto epoch = static_cast<std::size_t>(moment.epoch);
    if (epoch < yardsticks_.exact_nodes.size()) {
        f.exact_agreement = trail_agreement(*moment.state, yardsticks_.exact_nodes[epoch]);
    }
    if (moment.learned != nullptr && epoch < yardsticks_.food_distances.size()) {
        const learned_measure m =
            measure_learned(*moment.learned, *moment.visited, yardsticks_.food_distances[epoch]);
        f.learned_anthill = m.anthill;
        f.learned_exact = m.exact_share;
    }
    if (best && keeps_levels_) {  // drawn over the levels, and nowhere else
        f.best_nodes = moment.best->nodes;
    }
    const double* levels = moment.state->levels();
    f.levels.reserve(edges_.size());
    for (const drawn_edge& e : edges_) {  // none without levels
        f.levels.push_back(levels[e.slot] + (e.reverse_slot >= 0 ? levels[e.reverse_slot] : 0.0));
    }
    frames_.push_back(std::move(f));
}

}  // namespace colony
