// The classic interface: the record _graph with its two N x N matrices, and
// the functions its callers know (create_graph, has_edge, add_edge,
// main_create_graph, path_probability_taken, random_path,
// launch_colonization, shortest_path, export_shortest_path, create_graph_vis),
// each built on the layers below: the network, the readers, the colony, the
// answers and the outputs. The program's own run never makes a record; the
// record is for the callers of this interface, who link colony_graphe.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "answers/answers.h"
#include "colony/colony.h"
#include "fourmi/fourmi.h"
#include "matrix/matrix.h"
#include "network/network.h"

namespace colony {

// ---- the record and its matrices: graph.cpp ---------------------------------

struct _graph {
    int num;            // nodes are 0 .. num-1
    matrix* edges;      // lengths, 0.0 where there is no edge
    matrix* pheromone;  // starts at exactly 1.0 everywhere
    int foumiliere;     // anthill node, stored as read
    int nourriture;     // food node: the walks end there
    // The pairs whose pheromone a successful walk updated, entry from * num + to;
    // empty until a colony runs. The best-path walk follows only these.
    std::vector<bool> reinforced;
};
typedef struct _graph g;
typedef struct _graph* graph;

// A graph of num nodes without edges, or null when memory runs out (nothing
// obtained is kept). num must not be negative.
graph create_graph(int num, int fourmiliere, int nourriture);

// Releases the graph and its matrices; does nothing for null.
void destroy_graph(graph g);

// Releases a graph record when it goes out of scope.
using graph_handle = owned<_graph, destroy_graph>;

// Non-zero when the stored length, truncated toward zero, is not 0. A NaN, an
// infinity or a length beyond the int range counts as an edge. 0 for a null
// graph or a node outside 0 .. num-1.
int has_edge(graph g, int from_node, int to_node);

// Stores the length unless the pair already holds an edge (the first stays).
// Does nothing for a null graph or a node outside 0 .. num-1.
void add_edge(graph g, int from_node, int to_node, double distance);

// The network of a record's lengths: every entry other than +0.0 is a stored
// pair. Throws std::bad_alloc when memory runs out.
network network_from_graph(graph g);

// A record with the network's lengths, pheromone 1.0 and nothing reinforced;
// null when memory runs out.
graph graph_from_network(const network& net);

// Marks the pair as updated by a successful walk, as a colony run does.
void mark_reinforced(graph g, int from, int to);

// ---- the classic reader as the record: reader.cpp ----------------------------

// The classic reader: the file as a record, "non ouvert" on standard output
// when it cannot be opened. Null when the file is refused.
graph main_create_graph(const char* filename);

// read_network, as a record.
graph read_graph(std::FILE* in, const char* name, std::FILE* diag, std::uint64_t memory_limit = 0);

// ---- next-node choice: choice.cpp --------------------------------------------

// The generator of the classic interface: path_probability_taken, and with
// it random_path and launch_colonization, draw from it. Its callers seed it.
random_source& program_random();

// (1.0 / length) * pheromone of the pair; the pair must lie within the graph.
double ph_x_dist(graph g, int from, int to);

// The node an ant at `noeud` moves to, drawn with one value of the program's
// generator unless the node's attractiveness sums to zero (then `noeud`
// itself, without a draw).
int path_probability_taken(graph g, int noeud);

// The same rule, drawing from `random`.
int path_choice_from(graph g, int noeud, random_source& random);

// The same rule on a given draw in [0, 1] instead of draw_value(random()).
int path_choice_for_draw(graph g, int noeud, double draw);

// ---- the colony on the record: colony.cpp -------------------------------------

// Walks the ant `f` from `noeud` over the record, drawing from the program's
// generator, until it reaches the food (0) or is lost (1), as the classic
// ants of run_method walk.
int random_path(graph g, int noeud, double rho, frmi f);

// The classic run_method on the record's lengths and pheromone, drawing from the
// program's generator; the pheromone and the marks go back to the record.
int launch_colonization(graph g, int nb_fourmi, double rho,
                        const colony_progress& progress = nullptr);

// ---- the colony's path on the record: shortest_path.cpp -------------------

// From `noeud`, moves each time to the node whose pheromone entry is the highest
// of those a successful walk updated (node 0 when none is above 0.0; the lowest
// node among equals), pushing every node it arrives at on f's path, until the
// food or until ttl runs out. The cost is added from the last move back to the
// first, truncated after every addition; a cost beyond the int range stays at
// the nearest end of the range.
void shortest_path(graph g, frmi f, int noeud);

// The colony's path on the record: the scout ant's walk from node 0.
colony_path find_colony_path(graph g);

// Prints the best path from node 0 with its cost (or "Aucun chemin ne peut être
// défini") and writes it to `filename`. False, with a message on standard
// error, when the file could not be written.
bool export_shortest_path(graph g1, const char* filename);

// ---- the drawing of the record: drawing.cpp ------------------------------------

// Writes the record's lengths as "test2.dot", as the network's drawing: every
// stored length other than 0.0, row by row. False, with a message on
// standard error, when the file could not be written.
bool create_graph_vis(graph g);

}  // namespace colony
