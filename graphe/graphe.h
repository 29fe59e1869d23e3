// The graph and everything done with it, in the order of a run. What a run
// shares and what it owns:
//
//   network        the graph as read: node count, anthill, food, and every
//                  node's stored pairs with their lengths. Built once by a
//                  reader, then shared const by every run, every trial thread,
//                  the exact path and the pictures. O(V + E).
//   run_parameters one validated value: ants, rate, seed. From the command
//                  line or the dialogue down to the walk.
//   run_state      one colony's own state: the pheromone of every ant edge,
//                  the marks of the pairs successful walks updated, and the
//                  generator. Owned by whoever runs the colony (the single
//                  run, or one trial thread). O(V + E).
//   _graph         the record of the classic interface (create_graph,
//                  has_edge, launch_colonization, ...), with its two N x N
//                  matrices. Kept for its callers; the program's own run
//                  never makes one.
//
// Each section names the source file that holds it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fourmi/fourmi.h"
#include "matrix/matrix.h"
#include "sys/sys.h"

namespace colony {

// ---- file names and picture formats ----------------------------------------

inline constexpr char graph_file_name[] = "graphe.csv";
inline constexpr char result_file_name[] = "le_plus_court_chemin.txt";
inline constexpr char drawing_file_name[] = "test2.dot";
inline constexpr char pheromone_file_name[] = "pheromone.dot";
// The pictures' formats; the first is the default. A picture is its
// description's name with ".FORMAT" added.
inline constexpr const char* picture_formats[] = {"png", "svg"};

// ---- the edge rule ----------------------------------------------------------

// True when v, truncated toward zero, lies within the int range, so that
// converting it is defined. False for NaN.
inline bool fits_int(double v) {
    using limits = std::numeric_limits<int>;
    return v > static_cast<double>(limits::min()) - 1.0 &&
           v < static_cast<double>(limits::max()) + 1.0;
}

// Whether ants may take a pair of this length: its truncation toward zero is
// not 0. A NaN, an infinity or a length beyond the int range is an edge.
inline bool is_ant_edge(double length) {
    return !fits_int(length) || static_cast<int>(length) != 0;
}

// ---- the graph as read: network.cpp -----------------------------------------

// Which stored pairs the ants may take: the classic file's rule (the
// length's truncation toward zero is not 0), or, for the other formats, a
// positive finite length.
enum class edge_rule { truncation, positive };

class network {
  public:
    // One stored pair: a length the file gave from one node to another.
    struct pair_entry {
        int from;
        int to;
        double length;
    };

    // A graph of one node, without pairs.
    network();
    // The graph of num nodes (0 or more) with the given pairs, each ordered
    // pair at most once and both nodes within 0 .. num-1, in any order.
    // Throws std::bad_alloc when memory runs out.
    network(int num, int anthill, int food, std::vector<pair_entry> pairs,
            edge_rule rule = edge_rule::truncation, std::vector<std::string> names = {},
            bool undirected = false);

    int num() const { return num_; }
    int anthill() const { return anthill_; }  // stored as read: the ants start at node 0
    int food() const { return food_; }        // may lie outside the graph
    bool valid(int v) const { return v >= 0 && v < num_; }

    // Every stored pair, node by node in ascending target order: node v's are
    // the slots pair_first(v) .. pair_first(v + 1) - 1.
    std::size_t pair_count() const { return pair_to_.size(); }
    int pair_first(int v) const { return pair_first_[static_cast<std::size_t>(v)]; }
    int pair_to(int slot) const { return pair_to_[static_cast<std::size_t>(slot)]; }
    double pair_length(int slot) const { return pair_length_[static_cast<std::size_t>(slot)]; }
    // The stored length of a pair, 0.0 where none is stored.
    double length(int from, int to) const;

    // The ant edges: the stored pairs that is_ant_edge accepts, with the same
    // order and layout (node v's are edge_first(v) .. edge_first(v + 1) - 1).
    std::size_t edge_count() const { return edge_to_.size(); }
    int edge_first(int v) const { return edge_first_[static_cast<std::size_t>(v)]; }
    const int* edge_targets() const { return edge_to_.data(); }
    const double* edge_lengths() const { return edge_length_.data(); }
    const double* edge_inv_lengths() const { return edge_inv_length_.data(); }
    // The slot of the ant edge from -> to, or -1.
    int find_edge(int from, int to) const;

    // True when the food can be reached from v along ant edges.
    bool reaches_food(int v) const { return reaches_food_[static_cast<std::size_t>(v)] != 0; }

    // True when the exact path may use the stored pair: an ant edge of finite
    // length by the classic rule; any finite length otherwise.
    bool exact_usable(int slot) const;

    edge_rule rule() const { return rule_; }
    // Every edge stored both ways, from an undirected file: walks and the
    // best-path trace do not go straight back along the edge they came by.
    bool undirected() const { return undirected_; }
    // The nodes' names, where the file gives them (empty: the numbers are the names).
    bool named() const { return !names_.empty(); }
    const std::string& name(int v) const { return names_[static_cast<std::size_t>(v)]; }

    // The memory the structure holds, in bytes.
    std::size_t bytes() const;

  private:
    int num_ = 1;
    int anthill_ = 0;
    int food_ = 0;
    edge_rule rule_ = edge_rule::truncation;
    std::vector<std::string> names_;
    bool undirected_ = false;
    std::vector<int> pair_first_;
    std::vector<int> pair_to_;
    std::vector<double> pair_length_;
    std::vector<int> edge_first_;
    std::vector<int> edge_to_;
    std::vector<double> edge_length_;
    std::vector<double> edge_inv_length_;  // 1.0 / length, rounded as the rule rounds it
    std::vector<char> reaches_food_;
};

// The memory a network of num nodes holds beside its pairs, per node, and
// what each pair adds (a stored pair that is an ant edge, with its run
// state), in bytes; for the refusal of graphs too large.
inline constexpr std::uint64_t network_bytes_per_node = 40;

// The memory the system can give, MemAvailable in bytes; the physical memory
// when that is unknown, 0 when both are.
std::uint64_t available_memory();

// The same, within the process's address-space limit (ulimit -v) where it has one.
std::uint64_t memory_within_limits();
inline constexpr std::uint64_t network_bytes_per_pair = 64;

// ---- the parameters and the state of a run: run_state.cpp ----------------

// The random generator: random.cpp. Exactly the C library's rand() sequence
// after srand(seed), for every seed (glibc's additive feedback generator,
// TYPE_3, degree 31), with a state of its own.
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

// How the colony learns. classic: the program's own rule (ants one after
// another, each successful walk updates its steps, no evaporation). as: Ant
// System. mmas: MAX-MIN Ant System. acs: Ant Colony System.
enum class method { classic, as, mmas, acs };

// The settings of the command line a method may use.
enum method_setting : unsigned {
    uses_alpha = 1,
    uses_beta = 2,
    uses_colony_size = 4,
    uses_q0 = 8,
    uses_local_search = 16,
};

// What the program knows of a method outside its own file, one row each in
// the method table (methods.cpp), with its runner there: adding a method is
// its file and its row.
struct method_row {
    method id;
    const char* name;            // on the command line and in JSON
    std::optional<double> rate;  // taken when -r is not given; none: the dialogue asks
    std::optional<int> walks;    // taken when -n is not given; none: the dialogue asks
    unsigned settings;           // the method_setting values it uses
};

// The rows, in the order of `method`.
const std::vector<method_row>& method_table();
const method_row& method_info(method m);

// The method's name on the command line and in JSON, and back (false for an
// unknown name).
const char* method_name(method m);
bool method_from_name(const std::string& name, method& out);

// The evaporation rate a method takes when none is given; none for classic,
// whose dialogue asks for it.
std::optional<double> default_rate(method m);

// What a colony run is asked to do, validated where it is read (the command
// line or the dialogue): the rate lies strictly between 0 and 1.
struct run_parameters {
    int ants = 0;       // walks in all, for every method; 0 or less: no ant walks
    double rate = 0.5;  // classic: the update's (1 - rate); the variants' evaporation rho
    unsigned seed = 1;  // the generator's seed, as srand takes it
    method how = method::classic;
    // The variants' settings (classic ignores them).
    double alpha = 1.0;         // the weight of the pheromone: tau^alpha
    double beta = 2.0;          // the weight of the length: (1 / length)^beta
    int colony_size = 10;       // ants per iteration
    double q0 = 0.9;            // acs: the chance of taking the best edge outright
    bool local_search = false;  // shorten every walk by its own shortcuts
};

// One colony's state on a network: pheromone 1.0 on every pair until a
// successful walk updates it, the marks of the updated pairs, and the
// generator. The network must outlive it.
class run_state {
  public:
    // Throws std::bad_alloc when memory runs out.
    run_state(const network& net, unsigned seed);

    // Back to the state of a new run with this seed.
    void reset(unsigned seed);

    const network& net() const { return *net_; }
    random_source& random() { return random_; }

    // The pheromone and the mark of each ant edge, by its slot.
    double* levels() { return level_.data(); }
    const double* levels() const { return level_.data(); }
    void mark_edge(int slot) { updated_[static_cast<std::size_t>(slot)] = 1; }
    bool edge_marked(int slot) const { return updated_[static_cast<std::size_t>(slot)] != 0; }

    // The pair v -> 0 where it is no ant edge: only the choice's boundary draws
    // (which move to node 0) step along it.
    double to_start_level(int v) const;
    bool to_start_marked(int v) const;
    // Makes room for those pairs (O(V), on the first boundary step). Throws std::bad_alloc.
    double& to_start_level_ref(int v);
    void mark_to_start(int v);

    // Any pair's pheromone (1.0 where no walk updated it) and mark.
    double pheromone(int from, int to) const;
    bool reinforced(int from, int to) const;

  private:
    const network* net_;
    std::vector<double> level_;
    std::vector<char> updated_;
    std::vector<double> to_start_level_;  // empty until a boundary step needs it
    std::vector<char> to_start_updated_;
    random_source random_;
};

// ---- the classic record and its matrices: graph.cpp ------------------------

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

// ---- the input file: reader.cpp ---------------------------------------------

// Reads a graph file in the classic format. `name` is used in the messages
// written to `diag`. A graph that needs more memory than `memory_limit` bytes
// (0: the memory available, MemAvailable) is refused; `with_matrices` counts
// the two matrices of the classic record in that. Nothing when the file is
// refused.
std::optional<network> read_network(std::FILE* in, const char* name, std::FILE* diag,
                                    std::uint64_t memory_limit = 0, bool with_matrices = false);

// Opens and reads the graph file ("-": standard input), "non ouvert" on
// `console` (nowhere when null) when it cannot be opened; every problem is
// described on standard error.
std::optional<network> load_network_file(const char* filename, std::FILE* console,
                                         bool with_matrices = false);

// The formats a graph file can be in: the program's own (classic), DIMACS
// shortest-path files (.gr), edge lists (.txt, .edges, .edgelist, .tsv),
// Graphviz DOT (.gv, .dot) and GraphML (.graphml).
enum class input_format { classic, dimacs, edgelist, dot, graphml };
bool format_from_name(const std::string& name, input_format& out);
input_format format_for_file(const std::string& file);

// How a graph file of a named format is read: its format, and the anthill
// and the food by name (or by the number written in the file).
struct input_options {
    input_format format = input_format::classic;
    std::optional<std::string> from;
    std::optional<std::string> to;
    bool undirected = false;                  // every edge usable both ways
    std::string length_attribute = "weight";  // DOT, GraphML: the edge attribute of the length
};

// Reads a file of a format other than classic ("-": standard input). Every edge
// given is an edge; the ants take those of positive length; parallel edges
// keep the shortest; self-loops are dropped with a warning; a length that is
// not a finite number refuses the file, with FILE:LINE. The start becomes
// node 0 and the nodes keep their names. Nothing, with `status` 1 for a
// refused file or 2 for a usage error (no --from or --to, a node that does
// not exist), each said on `diag`.
std::optional<network> load_named_graph(const char* filename, const input_options& options,
                                        std::FILE* diag, int& status);

// What is wrong when the anthill or the food is not named (by --from, --to or,
// once a DOT or GraphML file is read, by the file itself): which one is
// missing, for a graph of `format`. Nothing when both are named.
std::optional<std::string> missing_ends(input_format format, bool from, bool to);

// The network with `start` as node 0 (trading places with the node that was
// 0, all nodes then named by their numbers) and the food at `food`.
network with_ends(const network& net, int start, int food);

// The classic reader: the file as a record, "non ouvert" on standard output
// when it cannot be opened. Null when the file is refused.
graph main_create_graph(const char* filename);

// read_network, as a record.
graph read_graph(std::FILE* in, const char* name, std::FILE* diag, std::uint64_t memory_limit = 0);

// Bad edge lines reported before the reader stops describing them.
constexpr int max_reported_lines = 20;

// ---- next-node choice: choice.cpp -------------------------------------------

// The generator of the classic interface: path_probability_taken, and with
// it random_path and launch_colonization, draw from it; the driver seeds it.
random_source& program_random();

// (1.0 / length) * pheromone of the pair; the pair must lie within the graph.
double ph_x_dist(graph g, int from, int to);

// The node an ant at `noeud` moves to, drawn with one value of the program's
// generator unless the node's attractiveness sums to zero (then `noeud`
// itself, without a draw).
int path_probability_taken(graph g, int noeud);

// The same rule, drawing from `random`.
int path_choice_from(graph g, int noeud, random_source& random);

// The draw a generator result r gives: r / 2147483647.0, in [0, 1].
inline double draw_value(int r) {
    return static_cast<double>(r) / 2147483647.0;
}

// ---- ant walk and colony run: colony.cpp ------------------------------------

// An ant that has taken this many steps without reaching the food is lost.
constexpr int max_walk_steps = 1000000;

// The deposit of a successful walk: 1.0 / distance.
double pheromone_depose(double distance);

// Told how many of the ants have walked, every few thousand steps; the colony
// itself shows nothing. Returning false stops the run before the next ant.
using colony_progress = std::function<bool(long long done, long long total)>;

// Sends params.ants ants, one after another, from node 0 over the network,
// drawing from and updating `state`; returns how many were lost. Each walk
// ends at the food or is lost: when the choice returns the ant's own node,
// when it stands on a node from which the food cannot be reached, after
// max_walk_steps steps, or when its total cost leaves the int range. A
// successful walk updates every step it took, last step first, with
// ((1.0 - rate) * old) + 1.0 / total. The steps taken are added to *steps
// when it is not null.
int run_colony(run_state& state, const run_parameters& params,
               const colony_progress& progress = nullptr, long long* steps = nullptr);

// The shortest complete walk an ant made, its cycles erased: its nodes, its
// length (the sum of its lengths in path order, not truncated) and the walks
// done when it was found.
struct best_walk {
    bool found = false;
    std::vector<int> nodes;
    double length = 0.0;
    long long after = 0;
};

// What a colony run found beyond its pheromone.
struct colony_outcome {
    int lost = 0;
    best_walk walk;
    // The walks after which the best walk first had the length `optimum`
    // (when one was given), or -1 when it never did.
    long long optimum_after = -1;
    long long steps = 0;  // the moves of all walks (a variant's backing up included)
};

// A moment of a run, as a trace or a report that plays the run sees it: after
// every iteration of a variant, after every `every` ants of classic and after
// its last one.
struct colony_moment {
    long long walks = 0;                   // walks done
    int lost = 0;                          // ants lost so far
    std::optional<double> iteration_best;  // the shortest complete walk since the moment before
    const best_walk* best = nullptr;       // the best walk so far
    const run_state* state = nullptr;      // the pheromone now
};

// Who watches a run, and how often.
struct colony_watch {
    long long every = 1;  // the ants (classic) or iterations (variants) between two moments
    std::function<void(const colony_moment&)> moment;
};

// A colony run by the parameters' method: classic as run_colony (the same
// pheromone and draws, to the bit), the variants by their own rules. The
// variants always keep their best walk, which is their result; classic keeps
// it only when `keep_walk` asks, since erasing every walk's cycles costs a
// tenth of its run. `optimum`, when given, is the exact cost the best walk is
// measured against. A `watch` is told of the run's moments (classic then
// keeps its best walk too); a run that ends before its first moment (no ant
// can walk) gives one at its end.
colony_outcome run_method(run_state& state, const run_parameters& params,
                          const colony_progress& progress = nullptr,
                          const std::optional<double>& optimum = std::nullopt,
                          bool keep_walk = true, const colony_watch* watch = nullptr);

// Walks the ant `f` from `noeud` over the record, drawing from the program's
// generator, until it reaches the food (0) or is lost (1), as run_colony
// walks.
int random_path(graph g, int noeud, double rho, frmi f);

// run_colony on the record's lengths and pheromone, drawing from the
// program's generator; the pheromone and the marks go back to the record.
int launch_colonization(graph g, int nb_fourmi, double rho,
                        const colony_progress& progress = nullptr);

// ---- best path and result report: report.cpp --------------------------------

// The best path as the report finds it: the scout ant's walk from node 0.
struct best_path {
    bool found = false;      // the walk ended on the food node
    std::vector<int> nodes;  // the nodes visited, in order (empty when not found)
    int cost = 0;            // the scout ant's distance
};

// The best walk as the report gives the variants' result: its nodes and its
// cost as the console states costs (truncated after every addition, from the
// last step back).
best_path walk_as_path(const network& net, const best_walk& walk);

// From `noeud`, moves each time to the node whose pheromone entry is the highest
// of those a successful walk updated (node 0 when none is above 0.0; the lowest
// node among equals), pushing every node it arrives at on f's path, until the
// food or until ttl runs out. The cost is added from the last move back to the
// first, truncated after every addition; a cost beyond the int range stays at
// the nearest end of the range.
void shortest_path(graph g, frmi f, int noeud);

// The scout ant's walk from node 0 over a record, or over a run's state.
best_path find_best_path(graph g);
best_path find_best_path(const run_state& state);

// Prints the best path from node 0 with its cost (or "Aucun chemin ne peut être
// défini") and writes it to `filename`. False, with a message on standard
// error, when the file could not be written.
bool export_shortest_path(graph g1, const char* filename);

// The console lines of export_shortest_path, and its result file (false, with
// a message on standard error, when the file could not be written).
// With `names`, a named network's nodes are written by their names.
void print_best_path(const best_path& path, const network* names = nullptr);

// A path's cost as the report states it: the truncated cost of the classic
// rule, or the plain sum (%.10g) in a network where any positive length is
// an edge (the named formats, whose lengths below 1 would truncate to 0).
std::string cost_text(const best_path& path, const network* net);
bool write_best_path(const best_path& path, const char* filename, const network* names = nullptr);

// A node as the reports write it: its name in a named network, else its number.
std::string node_label(const network* names, int v);

// ---- the matrices on the console: matrix_view.cpp ---------------------------

// The length and the pheromone matrix as matrix_print prints them, streamed
// row by row from the network and the run: no N x N matrix is made.
void print_length_matrix(const network& net);
void print_pheromone_matrix(const run_state& state);

// ---- the exact shortest path: exact.cpp -------------------------------------

// The shortest path from node 0 to the food along the ant edges of finite
// length, the lexicographically smallest among equals; by Dijkstra, or
// Bellman-Ford when a length is negative.
struct exact_path {
    bool found = false;
    std::vector<int> nodes;
    double cost = 0.0;   // the sum of the lengths, in path order
    std::string reason;  // when not found: "the food cannot be reached", ...; when
                         // found with a cost that is not finite: why
};
exact_path find_exact_path(const network& net);

// The sum of the stored lengths along `nodes`, added in path order.
double path_length(const network& net, const std::vector<int>& nodes);

// ---- many colonies at once: trials.cpp -------------------------------------

// Watches one trial's run as it goes (for a trace or a report): made for
// each trial by the plan, in the trial's thread, and handed back with the
// trial's result.
class trial_watcher {
  public:
    virtual ~trial_watcher() = default;
    virtual void see(const colony_moment& moment) = 0;
};

// One independent colony run: exactly the single run with its seed.
struct trial_result {
    unsigned seed = 0;
    int lost = 0;
    best_path path;
    best_walk walk;
    long long optimum_after = -1;            // with an optimum in the plan
    double seconds = 0.0;                    // the colony run's wall time
    std::shared_ptr<trial_watcher> watcher;  // the plan's, when it makes them
};

// The seed of trial i of a block that starts at `first`: first + i, modulo
// 2^32, skipping 0, which the C library takes for 1. K trials are thus K
// different colonies.
inline unsigned trial_seed(unsigned first, int i) {
    const std::uint64_t at = std::uint64_t{first} + static_cast<std::uint64_t>(i);
    if (first == 0) {
        return static_cast<unsigned>(at + 1);
    }
    return static_cast<unsigned>(at < (std::uint64_t{1} << 32) ? at : at + 1);
}

struct trial_plan {
    int trials = 1;
    run_parameters params;          // trial i has the seed trial_seed(params.seed, i)
    int jobs = 1;                   // threads; at most one per trial
    std::optional<double> optimum;  // the exact cost, for each trial's optimum_after
    bool keep_walk = true;          // classic: keep each trial's best walk (run_method)
    // Asked between ants and between trials; true stops the trials.
    std::function<bool()> stop = nullptr;
    // Given each trial's result, in trial order, one call at a time.
    std::function<void(int trial, const trial_result& result)> result = nullptr;
    // Makes trial i's watcher (called from the trials' threads), told of its
    // moments every `watch_every` ants of a classic run.
    std::function<std::shared_ptr<trial_watcher>(int trial)> watcher = nullptr;
    long long watch_every = 1;
};

// Runs the plan's trials on `jobs` threads sharing the network; each thread
// owns one run state at a time. The results are handed to plan.result in
// trial order as they complete; at most a few per thread wait for an earlier
// one, so memory does not grow with the number of trials. False when the
// trials were stopped or memory ran out (then one line says so on standard
// error).
bool run_trials(const network& net, const trial_plan& plan);

// ---- drawing: drawing.cpp ---------------------------------------------------

// Writes the lengths as the Graphviz description "test2.dot", after removing
// the picture of an earlier run: every stored length other than 0.0, row by
// row. A label that Graphviz would not read as a number or a name ("-inf",
// "-nan") is quoted. False, with a message on standard error, when the file
// could not be written.
bool create_graph_vis(const network& net);
bool create_graph_vis(graph g);

// A DOT string: the text in double quotes, with quotes and backslashes escaped.
std::string dot_quoted(const std::string& text);

// A quoted string of this many bytes or more, quotes included, stops Graphviz's scanner.
inline constexpr std::size_t graphviz_string_limit = 16384;

// Runs Graphviz on the DOT text `description` with -T`format` (dot, or sfdp
// beyond the pictures' edge limit), within `seconds` (0: no limit), and
// returns what it writes; nothing, with the reason in `why`, when that
// cannot be had. The files it needs are temporary ones.
std::optional<std::string> graphviz_output(const std::string& description, std::size_t edges,
                                           const char* format, int seconds, std::string& why);

// How the pictures are rendered and shown.
struct drawing_options {
    const char* format = picture_formats[0];  // the renderer's output format
    bool view = true;                         // open the picture with xdg-open
    bool output_to_stderr = false;  // what the renderer and viewer print goes to standard error
    int time_limit = 60;  // seconds, after which the renderer is stopped (the driver's setting)
};

// Renders "test2.dot" to "test2.dot.png" with Graphviz (dot, or sfdp for a
// large graph) and opens the picture. True when the picture was made.
bool display_graph_vis(const drawing_options& options = {});

// ---- the picture of what the colony learned: pheromone_picture.cpp ----------

// Writes "pheromone.dot", after removing the pictures of an earlier one: every
// ant edge, labelled "LENGTH / PHEROMONE", wider the stronger its pheromone,
// green where successful walks updated it and thin grey where none did; the
// best path red and bold, the exact path (when given) dashed blue; node 0 and
// the food marked by shape; `caption` as the graph's label. False, with a
// message on standard error, when the file could not be written.
bool create_pheromone_vis(const run_state& state, const best_path& path, const exact_path* exact,
                          const std::string& caption);

// Renders "pheromone.dot" as display_graph_vis renders "test2.dot".
bool display_pheromone_vis(const drawing_options& options = {});

}  // namespace colony
