// The graph of a run and everything done with it, in the order of a run: the
// record, the input file, the next-node choice, the colony, the best-path
// report and the drawing. Each section names the source file that holds it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fourmi/fourmi.h"
#include "matrix/matrix.h"

namespace colony {

// ---- the graph record: graph.cpp --------------------------------------------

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

// Non-zero when the stored length, truncated toward zero, is not 0. A NaN, an
// infinity or a length beyond the int range counts as an edge. 0 for a null
// graph or a node outside 0 .. num-1.
int has_edge(graph g, int from_node, int to_node);

// Stores the length unless the pair already holds an edge (the first stays).
// Does nothing for a null graph or a node outside 0 .. num-1.
void add_edge(graph g, int from_node, int to_node, double distance);

// ---- the input file: reader.cpp ---------------------------------------------

// Reads the graph file. Prints "non ouvert" on standard output when it cannot be
// opened; every problem is described on standard error. Null when the file is refused.
graph main_create_graph(const char* filename);

// The same, with "non ouvert" written to `console` (nowhere when null).
graph load_graph_file(const char* filename, std::FILE* console);

// The reader proper: `name` is used in the messages written to `diag`. A node
// count whose two matrices need more than `memory_limit` bytes (0: the
// machine's physical memory) is refused as not fitting in memory.
graph read_graph(std::FILE* in, const char* name, std::FILE* diag, std::uint64_t memory_limit = 0);

// Bad edge lines reported before the reader stops describing them.
constexpr int max_reported_lines = 20;

// ---- the random generator: random.cpp ---------------------------------------

// The colony's generator: exactly the C library's rand() sequence after
// srand(seed), for every seed (glibc's additive feedback generator, TYPE_3,
// degree 31), with a state of its own, so that colonies can run side by side.
class random_source {
  public:
    explicit random_source(unsigned seed = 1) { this->seed(seed); }
    void seed(unsigned seed);
    // The next value, 0 .. 2147483647, as rand() gives it.
    int operator()() {
        const std::uint32_t value = state_[front_] += state_[rear_];
        front_ = front_ == 30 ? 0 : front_ + 1;
        rear_ = rear_ == 30 ? 0 : rear_ + 1;
        return static_cast<int>(value >> 1);
    }

  private:
    std::uint32_t state_[31] = {};
    int front_ = 3;
    int rear_ = 0;
};

// The program's generator: path_probability_taken, random_path and
// launch_colonization draw from it, and the driver seeds it once.
random_source& program_random();

// ---- next-node choice: choice.cpp -------------------------------------------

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

// The draw a generator result r gives: r / 2147483647.0, in [0, 1].
inline double draw_value(int r) {
    return static_cast<double>(r) / 2147483647.0;
}

// ---- ant walk and colony run: colony.cpp ------------------------------------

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

// Told how many of the ants have walked, every few thousand steps; the colony
// itself shows nothing. Returning false stops the run before the next ant.
using colony_progress = std::function<bool(long long done, long long total)>;

// Sends nb_fourmi ants, one after another, from node 0; returns how many were lost.
int launch_colonization(graph g, int nb_fourmi, double rho,
                        const colony_progress& progress = nullptr);

// ---- best path and result report: report.cpp --------------------------------

// From `noeud`, moves each time to the node whose pheromone entry is the highest
// of those a successful walk updated (node 0 when none is above 0.0; the lowest
// node among equals), pushing every node it
// arrives at on f's path, until the food or until ttl runs out. The cost is
// added from the last move back to the first, truncated after every addition;
// a cost beyond the int range stays at the nearest end of the range.
void shortest_path(graph g, frmi f, int noeud);

// Prints the best path from node 0 with its cost (or "Aucun chemin ne peut être
// défini") and writes it to `filename`. False, with a message on standard
// error, when the file could not be written.
bool export_shortest_path(graph g1, const char* filename);

// The best path as the report finds it: the scout ant's walk from node 0.
struct best_path {
    bool found = false;      // the walk ended on the food node
    std::vector<int> nodes;  // the nodes visited, in order (empty when not found)
    int cost = 0;            // the scout ant's distance
};
best_path find_best_path(graph g);

// The console lines of export_shortest_path, and its result file (false, with
// a message on standard error, when the file could not be written).
void print_best_path(const best_path& path);
bool write_best_path(const best_path& path, const char* filename);

// ---- the exact shortest path: exact.cpp -------------------------------------

// The shortest path from node 0 to the food along the edges the ants can take
// (has_edge, finite lengths), the lexicographically smallest among equals; by
// Dijkstra, or Bellman-Ford when a length is negative.
struct exact_path {
    bool found = false;
    std::vector<int> nodes;
    double cost = 0.0;   // the sum of the lengths, in path order
    std::string reason;  // when not found: "the food cannot be reached", ...
};
exact_path find_exact_path(graph g);

// The sum of the lengths along `nodes`, added in path order.
double path_length(graph g, const std::vector<int>& nodes);

// ---- many colonies at once: trials.cpp -------------------------------------

// One independent colony run on a graph's lengths: exactly the single run
// whose generator was seeded with `seed`.
struct trial_result {
    unsigned seed = 0;
    int lost = 0;
    best_path path;
    double seconds = 0.0;  // the colony run's wall time
};

struct trial_plan {
    int trials = 1;
    unsigned first_seed = 0;  // trial i has the seed first_seed + i (modulo 2^32)
    int ants = 0;
    double rate = 0.5;
    int jobs = 1;  // threads; at most one per trial
    // Asked between ants and between trials; true stops the trials.
    std::function<bool()> stop = nullptr;
    // Told, from any thread, each time a trial has ended.
    std::function<void()> trial_done = nullptr;
};

// Runs the plan's trials on `jobs` threads, sharing g's lengths (read only);
// each thread owns one pheromone matrix at a time. The results come in trial
// order. False when the trials were stopped or memory ran out (then a message
// is on standard error for the latter), with `results` incomplete.
bool run_trials(graph g, const trial_plan& plan, std::vector<trial_result>& results);

// ---- drawing: drawing.cpp ---------------------------------------------------

// Writes the lengths as the Graphviz description "test2.dot", after removing
// the picture of an earlier run. A label that Graphviz would not read as a
// number or a name ("-inf", "-nan") is quoted. False, with a message on
// standard error, when the file could not be written.
bool create_graph_vis(graph g);

// The renderer's time limit in seconds: 60, or the whole number of seconds
// (at least 1) in the environment variable COLONY_RENDER_TIMEOUT.
int render_time_limit();

// How the pictures are rendered and shown.
struct drawing_options {
    const char* format = "png";     // the renderer's output format: png or svg
    bool view = true;               // open the picture with xdg-open
    bool output_to_stderr = false;  // what the renderer and viewer print goes to standard error
    int time_limit = render_time_limit();  // seconds, after which the renderer is stopped
};

// Renders "test2.dot" to "test2.dot.png" with Graphviz (dot, or sfdp for a
// large graph) and opens the picture. True when the picture was made.
bool display_graph_vis(const drawing_options& options = {});

// ---- the picture of what the colony learned: pheromone_picture.cpp ----------

// Writes "pheromone.dot", after removing the pictures of an earlier one: every
// edge the ants can take, labelled "LENGTH / PHEROMONE", wider the stronger
// its pheromone, green where successful walks updated it and thin grey where
// none did; the best path red and bold, the exact path (when given) dashed
// blue; node 0 and the food marked by shape; `caption` as the graph's label.
// False, with a message on standard error, when the file could not be written.
bool create_pheromone_vis(graph g, const best_path& path, const exact_path* exact,
                          const std::string& caption);

// Renders "pheromone.dot" as display_graph_vis renders "test2.dot".
bool display_pheromone_vis(const drawing_options& options = {});

}  // namespace colony
