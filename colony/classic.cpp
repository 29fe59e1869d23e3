// The classic colony: an ant's walk with its pheromone update, and the run
// that sends the ants one after another.
#include <new>
#include <vector>

#include "colony/choice.h"
#include "colony/colony.h"
#include "internal/classic_records.h"
#include "internal/roulette.h"
#include "internal/walks.h"

namespace colony {

namespace {

// A step of a walk: the node it arrived at and the ant edge it took (its
// slot), or -1 for the pair back to node 0 that a boundary draw takes.
struct step {
    int to;
    int slot;
};

// The choice at a node: the step, and the length it adds.
struct choice {
    step taken;
    double length;
};

// In an undirected graph an ant does not go straight back along the edge it
// came by (`from`, -1 at the start), unless that is the node's only edge.
int reverse_to_skip(const network& net, int at, int from) {
    if (!net.undirected() || from < 0 || net.edge_first(at + 1) - net.edge_first(at) < 2) {
        return -1;
    }
    return net.find_edge(at, from);
}

// The choice at `at` once the roulette picked: the step, and the length it
// adds. A closed edge draws nothing, but a draw of 0.0 still falls on the
// first edge: an ant that would take a closed edge is lost. `first`: the
// node's first slot; `to_first`: the target of that slot; length(slot):
// an ant edge's length.
template <class Length>
choice step_of(run_state& state, int at, listed_pick pick, int first, int end, int to_first,
               Length&& length) {
    const network& net = state.net();
    if (pick.slot >= 0) {
        if (net.edge_closed(pick.slot)) {
            return {{at, -1}, 0.0};
        }
        return {{pick.next, pick.slot}, length(pick.slot)};
    }
    if (pick.next == at) {
        return {{at, -1}, 0.0};  // lost
    }
    // A boundary draw moves to node 0, along an ant edge only if one leads there.
    if (first < end && to_first == 0) {
        if (net.edge_closed(first)) {
            return {{at, -1}, 0.0};
        }
        return {{0, first}, length(first)};
    }
    state.to_start_level_ref(at);  // room for its level now, before any update
    return {{0, -1}, net.length(at, 0)};
}

// What a walk reads and updates as it goes: the network's arrays and the
// state's levels, for one ant.
class network_ground {
  public:
    explicit network_ground(run_state& state) : state_(&state), net_(&state.net()) {}
    // The walk stands on `node`, arrived at along `slot` (-1: none).
    void enter(int node, int) { node_ = node; }
    bool here_reaches() const { return net_->valid(node_) && net_->reaches_food(node_); }
    choice choose(int from) {
        const network& net = *net_;
        const int at = node_;
        const listed_pick pick =
            pick_listed(net, state_->levels(), at, draw_from{&state_->random()},
                        reverse_to_skip(net, at, from));
        const int first = net.edge_first(at);
        const int end = net.edge_first(at + 1);
        return step_of(*state_, at, pick, first, end, first < end ? net.edge_targets()[first] : -1,
                       [&net](int s) { return net.edge_lengths()[s]; });
    }
    double& level(int slot) { return state_->levels()[slot]; }

  private:
    run_state* state_;
    const network* net_;
    int node_ = 0;
};

// The same on the run's records: the node's edge range and reach come with
// the edge that led to it.
class record_ground {
  public:
    record_ground(run_state& state, classic_records& records)
        : state_(&state), net_(&state.net()), edges_(records.data()) {}
    void enter(int node, int slot) {
        node_ = node;
        if (slot >= 0) {
            const classic_edge& e = edges_[slot];
            begin_ = e.to_begin;
            end_ = e.to_end;
            reaches_ = e.to_reaches_food;
        } else {
            begin_ = net_->edge_first(node);
            end_ = net_->edge_first(node + 1);
            reaches_ = net_->valid(node) && net_->reaches_food(node);
        }
    }
    bool here_reaches() const { return reaches_; }
    choice choose(int from) {
        const int at = node_;
        int skip = -1;
        if (net_->undirected() && from >= 0 && end_ - begin_ >= 2) {
            for (int s = begin_; s < end_ && skip < 0; ++s) {
                skip = edges_[s].to == from ? s : -1;
            }
        }
        const record_source source{edges_};
        draw_from draw{&state_->random()};
        const listed_pick pick = skip < 0 ? pick_from<false>(source, at, begin_, end_, draw, -1)
                                          : pick_from<true>(source, at, begin_, end_, draw, skip);
        const classic_edge* edges = edges_;
        return step_of(*state_, at, pick, begin_, end_, begin_ < end_ ? edges[begin_].to : -1,
                       [edges](int s) { return edges[s].length; });
    }
    double& level(int slot) { return edges_[slot].level; }

  private:
    run_state* state_;
    const network* net_;
    classic_edge* edges_;
    int node_ = 0;
    int begin_ = 0;
    int end_ = 0;
    bool reaches_ = false;
};

// One walk from `start`: a forward phase that makes every choice and builds the
// total, then, when the food was reached, the updates, last step first.
template <class Ground>
int walk(run_state& state, Ground& ground, std::vector<step>& trail, int start, double rate,
         classic_ant& ant, walk_keeper* keeper = nullptr, std::vector<int>* nodes = nullptr) {
    const network& net = state.net();
    trail.clear();
    bool reached = false;
    int noeud = start;
    ground.enter(start, -1);
    int distance = ant.distance;
    double length = 0.0;  // the plain sum, which a graph of any positive lengths deposits by
    for (;;) {
        if (noeud == net.food()) {
            reached = true;
            break;
        }
        if (!ground.here_reaches() || trail.size() >= static_cast<std::size_t>(max_walk_steps)) {
            break;
        }
        // The node before, which an undirected graph's walk does not go back to.
        const int from = !net.undirected() || trail.empty() ? -1
                         : trail.size() > 1                 ? trail[trail.size() - 2].to
                                                            : start;
        const choice chemin_aleatoire = ground.choose(from);
        if (chemin_aleatoire.taken.to == noeud) {
            break;
        }
        const double total = static_cast<double>(distance) + chemin_aleatoire.length;
        if (!fits_int(total) && net.rule() != edge_rule::positive) {
            break;  // the classic file's distance leaves the int range: the ant is lost
        }
        // Where any positive length is an edge, the walk counts by its plain
        // sum; its int distance stays at the end of the range.
        distance = saturate_to_int(total);
        length += chemin_aleatoire.length;
        trail.push_back(chemin_aleatoire.taken);
        noeud = chemin_aleatoire.taken.to;
        ground.enter(noeud, chemin_aleatoire.taken.slot);
    }
    ant.distance = distance;
    ant.deposited = reached;
    if (!reached) {
        return 1;
    }
    if (keeper != nullptr) {
        nodes->assign(1, start);
        for (const step& s : trail) {
            nodes->push_back(s.to);
        }
        keeper->offer(*nodes);
    }
    // The classic file's lengths count truncated, as the ant's distance holds
    // them; where any positive length is an edge, lengths below 1 would sum to
    // a distance of 0, and the walk deposits by the sum itself.
    const double deposit = pheromone_depose(
        net.rule() == edge_rule::positive ? length : static_cast<double>(distance));
    for (std::size_t k = trail.size(); k-- > 0;) {
        const int from = k == 0 ? start : trail[k - 1].to;
        const int slot = trail[k].slot;
        double& level = slot >= 0 ? ground.level(slot) : state.to_start_level_ref(from);
        level = ((1.0 - rate) * level) + deposit;
        if (slot >= 0) {
            state.mark_edge(slot);
        } else {
            state.mark_to_start(from);
        }
    }
    return 0;
}

}  // namespace

double pheromone_depose(double distance) {
    return 1.0 / distance;
}

namespace {

// A run's records on a graph whose edges leave the caches, when memory
// holds them (else its ants walk on the network's arrays, as on a smaller
// graph, where the records gain nothing), and the state's levels kept as
// they are whenever another reads them: before a moment, a change and at
// the end.
class held_records {
  public:
    held_records(run_state& state, std::size_t from) : state_(&state) {
        if (state.net().edge_count() < from) {
            return;
        }
        try {
            records_.take(state.net(), state.levels());
        } catch (const std::bad_alloc&) {
        }
    }
    ~held_records() { give_back(); }
    held_records(const held_records&) = delete;
    held_records& operator=(const held_records&) = delete;

    void give_back() {
        if (!records_.empty()) {
            records_.give_back(state_->levels());
        }
    }
    // The network or the levels changed. (Its edges keep their count: the
    // records need no new memory.)
    void take() {
        if (!records_.empty()) {
            records_.take(state_->net(), state_->levels());
        }
    }
    int walk(std::vector<step>& trail, double rate, classic_ant& ant, walk_keeper* keeper,
             std::vector<int>* nodes) {
        if (!records_.empty()) {
            record_ground ground(*state_, records_);
            return colony::walk(*state_, ground, trail, 0, rate, ant, keeper, nodes);
        }
        network_ground ground(*state_);
        return colony::walk(*state_, ground, trail, 0, rate, ant, keeper, nodes);
    }

  private:
    run_state* state_;
    classic_records records_;
};

// The ants one after another; with a keeper, each walk is counted and each
// complete one offered to it.
int classic_loop(run_state& state, const run_parameters& params, const colony_progress& progress,
                 colony_outcome& outcome, walk_keeper* keeper, const colony_watch* watch,
                 std::size_t records_from) {
    const network& net = state.net();
    const int nb_fourmi = params.ants;
    long long* steps = &outcome.steps;
    outcome.walks = std::max(0, nb_fourmi);  // unless the run stops before its last ant
    if (nb_fourmi <= 0 || net.food() == 0) {
        if (keeper != nullptr && nb_fourmi > 0 && net.valid(0)) {
            keeper->count_walk();  // every ant is at the food at once: the first is the best
            keeper->offer_simple({0});
        }
        return 0;  // ants that end at once, without a step or a draw
    }
    if (net.num() < 1 || (!net.reaches_food(0) && params.changes.empty())) {
        return nb_fourmi;
    }
    change_clock clock(params);
    std::vector<step> trail;   // the steps of the current walk, in order
    std::vector<int> nodes;    // the same walk's nodes, for the keeper
    long long unreported = 0;  // steps since progress was last told
    int nb_fourmi_perdue = 0;
    held_records records(state, records_from);
    for (int i = 0; i < nb_fourmi; ++i) {
        if (keeper != nullptr && clock.due(i)) {
            records.give_back();
            if (clock.apply_due(state, *keeper, i) && params.restart_on_change) {
                state.reset_trails();
            }
            records.take();
        }
        if (keeper != nullptr) {
            keeper->count_walk();
        }
        classic_ant ant;  // what it carries: a distance, nothing the size of the graph
        try {
            const int lost = records.walk(trail, params.rate, ant, keeper, &nodes);
            nb_fourmi_perdue += lost;
            if (lost == 0 && keeper != nullptr) {
                keeper->count_hops(trail.size());
            }
        } catch (const std::bad_alloc&) {  // no room to record its steps: it is lost
            ++nb_fourmi_perdue;
        }
        if (watch != nullptr && ((i + 1) % watch->every == 0 || i + 1 == nb_fourmi)) {
            records.give_back();
            tell_moment(*watch, i + 1, nb_fourmi_perdue, *keeper, state);
        }
        unreported += static_cast<long long>(trail.size()) + 1;
        if (steps != nullptr) {
            *steps += static_cast<long long>(trail.size());
        }
        if (unreported >= 4096 && progress) {
            unreported = 0;
            if (!progress(i + 1, nb_fourmi)) {
                outcome.walks = i + 1;
                break;
            }
        }
        if (params.stop_at_optimum && keeper != nullptr && clock.all_met() &&
            keeper->optimal_now()) {
            outcome.walks = i + 1;
            break;
        }
    }
    return nb_fourmi_perdue;
}

}  // namespace

colony_outcome run_classic(run_state& state, const run_parameters& params,
                           const colony_progress& progress, std::optional<double> optimum,
                           bool keep_walk, const colony_watch* watch, std::size_t records_from) {
    colony_outcome outcome;
    if (!keep_walk && watch == nullptr && params.changes.empty()) {
        outcome.lost =
            classic_loop(state, params, progress, outcome, nullptr, nullptr, records_from);
        return outcome;
    }
    walk_keeper keeper(state.net(), optimum);
    outcome.lost = classic_loop(state, params, progress, outcome, &keeper, watch, records_from);
    outcome.walk = keeper.best();
    outcome.optimum_after = keeper.optimum_after();
    outcome.recovered_after = keeper.recovered();
    return outcome;
}

int walk_ant(run_state& state, int from, double rate, classic_ant& ant) {
    std::vector<step> trail;
    try {
        network_ground ground(state);
        return walk(state, ground, trail, from, rate, ant);
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

}  // namespace colony
