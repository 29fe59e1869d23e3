// What the tests and benchmarks reach beyond the public header: the choice
// rule on a given draw, and marks set by hand.
#pragma once

#include "graphe/graphe.h"

namespace colony {

// The choice rule of path_probability_taken on a given draw in [0, 1]
// instead of draw_value(random()), over the record's row.
int path_choice_for_draw(graph g, int noeud, double draw);

// The same rule over the network's ant edges with the run's levels.
int network_choice_for_draw(const run_state& state, int noeud, double draw);

// Marks the pair as updated by a successful walk, as a colony run does.
void mark_reinforced(graph g, int from, int to);

}  // namespace colony
