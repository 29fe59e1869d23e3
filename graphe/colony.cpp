// The colony on the classic record: its lengths and pheromone into a run
// state, the walk or the run, and the pheromone and marks back.
#include <cstdio>
#include <new>

#include "graphe/graphe.h"
#include "internal/record.h"

namespace colony {

namespace {

// The record's pheromone and marks, into a state of its network and back.
void load_state(run_state& state, graph g) {
    const network& net = state.net();
    double* levels = state.levels();
    for (int v = 0; v < net.num(); ++v) {
        for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
            levels[s] = g->pheromone->data[v][net.edge_targets()[s]];
        }
        if (net.find_edge(v, 0) < 0) {
            state.to_start_level_ref(v) = g->pheromone->data[v][0];
        }
    }
}

void store_state(const run_state& state, graph g) {
    const network& net = state.net();
    const double* levels = state.levels();
    for (int v = 0; v < net.num(); ++v) {
        for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
            const int to = net.edge_targets()[s];
            g->pheromone->data[v][to] = levels[s];
            if (state.edge_marked(s)) {
                g->reinforced[pair_index(g, v, to)] = true;
            }
        }
        if (net.find_edge(v, 0) < 0) {
            g->pheromone->data[v][0] = state.to_start_level(v);
            if (state.to_start_marked(v)) {
                g->reinforced[pair_index(g, v, 0)] = true;
            }
        }
    }
}

// Runs `fn(state)` on the record's network and pheromone, drawing from the
// program's generator; the pheromone, the marks and the generator's state go
// back. Returns fn's result, or `no_memory` (with a message) when the state
// cannot be had.
template <class Fn>
int on_record(graph g, int no_memory, Fn&& fn) {
    try {
        const network net = network_from_graph(g);
        run_state state(net, 1);
        load_state(state, g);
        if (!make_reinforced_marks(g)) {
            throw std::bad_alloc();
        }
        state.random() = program_random();
        const int result = fn(state);
        program_random() = state.random();
        store_state(state, g);
        return result;
    } catch (const std::bad_alloc&) {
        std::fputs("colony: not enough memory to send the ants\n", stderr);
        return no_memory;
    }
}

}  // namespace

int random_path(graph g, int noeud, double rho, frmi f) {
    if (g == nullptr || f == nullptr) {
        return 1;
    }
    // The record's ant carries its distance and its deposit; its path is the scout's.
    return on_record(g, 1, [&](run_state& state) {
        classic_ant ant{f->distance, f->depose_pheromone != 0};
        const int lost = walk_ant(state, noeud, rho, ant);
        f->distance = ant.distance;
        f->depose_pheromone = ant.deposited ? 1 : 0;
        return lost;
    });
}

int launch_colonization(graph g, int nb_fourmi, double rho, const colony_progress& progress) {
    if (g == nullptr || nb_fourmi <= 0) {
        return 0;
    }
    const run_parameters params{nb_fourmi, rho, 1};
    return on_record(g, nb_fourmi, [&](run_state& state) {
        return run_method(state, params, progress, std::nullopt, false).lost;
    });
}

}  // namespace colony
