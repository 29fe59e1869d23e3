// The next-node choice: one roulette draw over the edges that leave a node,
// each weighted by (1.0 / length) * pheromone.
#include "graphe/graphe.h"
#include "graphe/internal.h"
#include "graphe/roulette.h"
#include "graphe/testing.h"

namespace colony {

double ph_x_dist(graph g, int from, int to) {
    const double r = 1.0 / g->edges->data[from][to];
    return r * g->pheromone->data[from][to];
}

int path_probability_taken(graph g, int noeud) {
    return path_choice_from(g, noeud, program_random());
}

int path_choice_from(graph g, int noeud, random_source& random) {
    if (!valid_node(g, noeud)) {
        return noeud;
    }
    return roulette(row_edges(g, noeud), noeud, draw_from{&random});
}

int path_choice_for_draw(graph g, int noeud, double draw) {
    if (!valid_node(g, noeud)) {
        return noeud;
    }
    return roulette(row_edges(g, noeud), noeud, [draw] { return draw; });
}

int network_choice_for_draw(const run_state& state, int noeud, double draw) {
    if (!state.net().valid(noeud)) {
        return noeud;
    }
    return pick_listed(state.net(), state.levels(), noeud, given_draw{draw}).next;
}

}  // namespace colony
