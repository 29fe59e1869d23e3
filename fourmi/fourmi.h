// The state of one ant while it walks the graph.
#pragma once

#include "matrix/owned.h"
#include "stack/stack.h"

namespace colony {

struct _fourmi {
    stack* path;           // the nodes visited by the best-path walk
    int distance;          // the cost of the path so far
    int depose_pheromone;  // set by the colony walk when it ends: 1 reached the food
    int ttl;               // step budget of the best-path walk
};
typedef struct _fourmi f;
typedef struct _fourmi* frmi;

// An ant for a graph of nb_sommet nodes: empty path of that capacity, distance
// 0, ttl nb_sommet. Null when memory runs out (nothing is left allocated).
frmi create_fourmi(int nb_sommet);
// Releases the path stack and the record; does nothing for null.
void destroy_fourmi(frmi f);

using ant_handle = owned<_fourmi, destroy_fourmi>;

}  // namespace colony
