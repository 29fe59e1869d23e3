// Learning Real-Time A* (Korf, 1990), the yardstick of what a learned bound
// finds without a colony: one agent walks from node 0, and at every node
// raises its value to the lowest L + h(v) over the node's edges and moves
// along that edge (ties drawn evenly). With a lower bound to start from and
// positive lengths, its walks from one start come to an optimal path on
// every graph; it lays no trails.
#include <cmath>
#include <vector>

#include "colony/colony.h"
#include "internal/walks.h"

namespace colony {

namespace {

// The edge out of `at` of the lowest arc, ties drawn evenly from the run's
// generator; -1 where the ground has none.
int lowest_edge(const network& net, const walk_ground& ground, const goal_values& goal, int at,
                run_state& state, double& lowest) {
    const int* target = ground.targets();
    const double* arcs = goal.arcs();
    int best = -1;
    int ties = 0;
    lowest = HUGE_VAL;
    for (int s = net.edge_first(at); s < net.edge_first(at + 1); ++s) {
        if (target[s] < 0) {
            continue;
        }
        const double arc = arcs[s];
        if (best < 0 || arc < lowest) {
            best = s;
            lowest = arc;
            ties = 1;
        } else if (arc == lowest) {
            ++ties;
            if (unit_draw(state) * ties < 1.0) {
                best = s;
            }
        }
    }
    return best;
}

// One walk of the agent from node 0 into `path`, until the food or the
// budget; true when it reached the food.
bool agent_walk(const network& net, const walk_ground& ground, goal_values& goal, run_state& state,
                long long budget, std::vector<int>& path, long long& moves) {
    path.assign(1, 0);
    moves = 0;
    int at = 0;
    while (at != net.food()) {
        double lowest = 0.0;
        const int slot = moves < budget ? lowest_edge(net, ground, goal, at, state, lowest) : -1;
        if (slot < 0) {
            return false;
        }
        goal.raise(at, lowest);  // only ever up
        at = ground.targets()[slot];
        path.push_back(at);
        ++moves;
    }
    return true;
}

}  // namespace

colony_outcome run_lrta(const run_context& run) {
    run_state& state = run.state;
    const run_parameters& params = run.params;
    goal_values& goal = *run.goal;
    const network& net = state.net();
    if (std::optional<colony_outcome> at_once = outcome_without_steps(net, params, run.optimum)) {
        return *at_once;
    }
    colony_outcome outcome;
    walk_keeper keeper(net, run.optimum);
    change_clock clock(params);
    walk_ground ground(net);
    const long long budget = walk_budget(net);
    const colony_watch* watch = run.watch;
    std::vector<int> path;
    for (int done = 0; done < params.ants;) {
        if (clock.apply_due(state, keeper, done)) {
            goal.changed(clock.fell(), params.restart_on_change, clock.met());
            ground.refresh();
        }
        long long moves = 0;
        const bool reached = agent_walk(net, ground, goal, state, budget, path, moves);
        keeper.count_walk();
        outcome.steps += moves;
        if (reached) {
            keeper.count_hops(path.size() - 1);
            keeper.offer(path);
        } else {
            ++outcome.lost;
        }
        ++done;
        if (watch != nullptr && (done % watch->every == 0 || done >= params.ants)) {
            tell_moment(*watch, done, outcome.lost, keeper, state, &goal);
        }
        if (run.progress && !run.progress(done, params.ants)) {
            break;
        }
        if (params.stop_at_optimum && clock.all_met() && keeper.optimal_now()) {
            break;
        }
    }
    close_outcome(outcome, keeper, &goal);
    return outcome;
}

}  // namespace colony
