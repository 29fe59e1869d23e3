// The graph of a run, its reader, the colony's choice rule and walk, the
// best-path report and the drawing.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fourmi/fourmi.h"
#include "matrix/matrix.h"

namespace colony {

struct _graph {
    int num;            // nodes are 0 .. num-1
    matrix* edges;      // lengths, 0.0 where there is no edge
    matrix* pheromone;  // starts at exactly 1.0 everywhere
    int foumiliere;     // anthill node, stored as read
    int nourriture;     // food node: the walks end there
};
typedef struct _graph g;
typedef struct _graph* graph;

// ---- graph model and input file --------------------------------------------

// A graph of num nodes without edges, or null when memory runs out (nothing
// obtained is kept). num must not be negative.
graph create_graph(int num, int fourmiliere, int nourriture);
void destroy_graph(graph g);

// Non-zero when the stored length, truncated toward zero, is not 0. A NaN, an
// infinity or a length beyond the int range counts as an edge. 0 for a null
// graph or a node outside 0 .. num-1.
int has_edge(graph g, int from_node, int to_node);

// Stores the length unless the pair already holds an edge (the first stays).
// Does nothing for a null graph or a node outside 0 .. num-1.
void add_edge(graph g, int from_node, int to_node, double distance);

// Reads the graph file. Prints "non ouvert" on standard output when it cannot be
// opened; every problem is described on standard error. Null when the file is refused.
graph main_create_graph(const char* filename);

// The reader proper: `name` is used in the messages written to `diag`. A node
// count whose two matrices need more than `memory_limit` bytes (0: the
// machine's physical memory) is refused as not fitting in memory.
graph read_graph(std::FILE* in, const char* name, std::FILE* diag, std::uint64_t memory_limit = 0);

// Bad edge lines reported before the reader stops describing them.
constexpr int max_reported_lines = 20;

// ---- next-node choice ------------------------------------------------------

// (1.0 / length) * pheromone of the pair; the pair must lie within the graph.
double ph_x_dist(graph g, int from, int to);

// The node an ant at `noeud` moves to, drawn with one rand() call unless the
// node's attractiveness sums to zero (then `noeud` itself, without a draw).
int path_probability_taken(graph g, int noeud);

// The same rule on a given draw in [0, 1] instead of rand() / 2147483647.0.
int path_choice_for_draw(graph g, int noeud, double draw);

// ---- ant walk and colony run ------------------------------------------------

// An ant that has taken this many steps without reaching the food is lost.
constexpr int max_walk_steps = 1000000;

// The deposit of a successful walk: 1.0 / distance.
double pheromone_depose(double distance);

// Walks the ant `f` from `noeud` until it reaches the food (0) or is lost (1).
// A successful walk updates every step it took, last step first, with
// ((1.0 - rho) * old) + 1.0 / total; a lost walk changes nothing. An ant is lost
// when the choice returns its own node, when it stands on a node from which the
// food cannot be reached, after max_walk_steps steps, or when its total cost
// leaves the int range.
int random_path(graph g, int noeud, double rho, frmi f);

// Sends nb_fourmi ants, one after another, from node 0; returns how many were lost.
int launch_colonization(graph g, int nb_fourmi, double rho);

// The edges that leave each listed node, as has_edge accepts them, in
// increasing target order, each with its length, 1.0 / length and its pheromone
// level. The colony lists them once, since the lengths never change, so that a
// choice costs the node's out-degree instead of a whole row and reads one
// contiguous stretch of memory. While it runs, `level` is where the listed
// edges' pheromone changes; it goes back into the matrix when the run ends.
// Node v's edges are first[v] .. first[v + 1] - 1.
struct _edge_list {
    std::vector<int> first;
    std::vector<int> to;
    std::vector<double> inv_length;
    std::vector<double> length;
    std::vector<double> level;
};
typedef struct _edge_list edge_list;

// Lists the edges of every node marked non-zero in `nodes` (of g->num entries).
// Throws std::bad_alloc when memory runs out.
edge_list list_edges(graph g, const std::vector<char>& nodes);

// The choice rule of path_choice_for_draw, over a listed node's edges.
int edge_list_choice_for_draw(graph g, const edge_list& edges, int noeud, double draw);

// The nodes from which the food can be reached along pairs has_edge accepts.
std::vector<char> nodes_reaching_food(graph g);

// How the colony finds the edges of a node: from its list (unless the list
// would take more memory than the budget below), or by scanning its row.
enum class choice_rule { automatic, edge_list, full_row };

// The most memory the automatic rule gives an edge list: 8 MiB, or a
// sixteenth of the two matrices when that is more.
std::size_t edge_list_budget(int num);

// launch_colonization with the choice rule given; adds the number of steps
// taken to *steps when it is not null.
int run_colony(graph g, int nb_fourmi, double rho, choice_rule rule, long long* steps);

// A one-line progress indicator for long colony runs: shown on `out` only when
// enabled (standard error is a terminal), once a run has lasted a second, at
// most ten times a second, and erased by finish().
class progress_meter {
  public:
    using clock = std::chrono::steady_clock;
    progress_meter(std::FILE* out, bool enabled, clock::time_point start);
    void update(long long done, long long total, clock::time_point now);
    void finish();

  private:
    std::FILE* out_;
    bool enabled_;
    clock::time_point start_;
    clock::time_point last_;
    int shown_width_ = 0;
};

// ---- best path, result report and drawing -----------------------------------

// From `noeud`, moves each time to the node whose pheromone entry is the highest
// of those other than 1.0 (node 0 when there is none), pushing every node it
// arrives at on f's path, until the food or until ttl runs out. The cost is
// added from the last move back to the first, truncated after every addition;
// a cost beyond the int range stays at the nearest end of the range.
void shortest_path(graph g, frmi f, int noeud);

// Prints the best path from node 0 with its cost (or "Aucun chemin ne peut être
// défini") and writes it to `filename`. False, with a message on standard
// error, when the file could not be written.
bool export_shortest_path(graph g1, const char* filename);

// Writes the lengths as the Graphviz description "test2.dot". False, with a
// message on standard error, when the file could not be written.
bool create_graph_vis(graph g);

// Renders "test2.dot" to "test2.dot.png" with Graphviz and opens the picture.
void display_graph_vis();

}  // namespace colony
