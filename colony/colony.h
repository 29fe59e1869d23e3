// A colony run: what it is asked (run_parameters, one validated value), the
// state one colony owns (run_state: the pheromone and marks of every ant edge,
// and the generator), the choice rule, the walk, and each method in its own
// file with one row in the method table (methods.cpp). It reads the network
// and hands out one result value, colony_outcome. The classic record's
// functions are built on it (graphe/).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "fourmi/fourmi.h"
#include "network/network.h"

namespace colony {

// ---- the parameters and the state of a run: run_state.cpp, random.cpp -----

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
// System. eas: elitist Ant System. ras: rank-based Ant System. mmas: MAX-MIN
// Ant System. acs: Ant Colony System.
enum class method { classic, as, eas, ras, mmas, acs };

// The settings of the command line a method may use.
enum method_setting : unsigned {
    uses_alpha = 1,
    uses_beta = 2,
    uses_colony_size = 4,
    uses_q0 = 8,
    uses_local_search = 16,
    uses_elitist_weight = 32,
    uses_ranks = 64,
    uses_p_best = 128,
    uses_heuristic = 256,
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
    // Its answer is the scout's trace over the trails (classic), not the
    // best walk; its best walk is then an answer of its own, shown apart.
    bool scout_answer = false;
    // Its ants take edges of negative length (the variants' eta needs a
    // positive one).
    bool negative_edges = false;
    // Its trace records one moment every few ants, not every iteration.
    bool traced_by_ants = false;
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

// A setting's value as a report gives it: null (std::nullptr_t) for a
// setting that takes its value from the run (mmas's tau_min).
using setting_value = std::variant<std::nullptr_t, bool, int, double, std::string>;

struct run_parameters;

// A setting the methods may read, as the report (JSON) and the page name
// it, one row each in the settings table (settings.cpp), in the page's order.
struct setting_row {
    method_setting flag;  // a method reads it when its row has the flag
    const char* key;      // the report's key
    // The page's row: the values of consecutive rows of one label are shown
    // together ("alpha, beta"); null: not on the page.
    const char* label;
    const char* unset_text;  // the page's words for a null value
    const char* set_text;    // the page's words before a number, or null
    // The run's value; none: not reported (the setting is at its "off").
    std::optional<setting_value> (*value)(const run_parameters& params);
};

// The rows, in the page's order.
const std::vector<setting_row>& setting_table();
// The rows a method reads, in that order.
std::vector<const setting_row*> settings_of(method m);

// What a variant's ants weigh an edge by beside its pheromone. length: 1 /
// length. goal: 1 / (the move's reduced cost + goal_share * length), the
// reduced cost length(u, v) + h(v) - h(u) for a lower bound h on the distance
// to the food, 0 along every shortest way to it.
enum class heuristic_kind { length, goal };

// ACS's q0 under the goal heuristic when none is given: the goal's weight
// already points the way, and exploiting it nine times in ten holds a colony
// on the first detour its best walk took.
inline constexpr double goal_q0 = 0.5;

// What a colony run is asked to do, validated where it is read (the command
// line or the dialogue): the rate lies strictly between 0 and 1.
struct run_parameters {
    int ants = 0;       // walks in all, for every method; 0 or less: no ant walks
    double rate = 0.5;  // classic: the update's (1 - rate); the variants' evaporation rho
    unsigned seed = 1;  // the generator's seed, as srand takes it
    method how = method::classic;
    // The variants' settings (classic ignores them).
    double alpha = 1.0;    // the weight of the pheromone: tau^alpha
    double beta = 2.0;     // the weight of the length: (1 / length)^beta
    int colony_size = 10;  // ants per iteration
    double q0 = 0.9;  // acs: the chance of taking the best edge outright (goal_q0 under the goal)
    bool local_search = false;               // shorten every walk by its own shortcuts
    std::optional<double> elitist_weight{};  // eas: the best walk's weight; none: colony_size
    int ranks = 6;                   // ras: the walks that deposit, the best so far included
    std::optional<double> p_best{};  // mmas: tau_min from this chance; none: tau_max / 2n
    heuristic_kind heuristic = heuristic_kind::length;
    // goal: h by node, one per node, held by the caller for the run.
    std::span<const double> goal_bound{};
    double goal_share = 0.15;  // goal: the share of the length added to the reduced cost
    // Candidate lists: each node's K edges of the largest eta first (0: none).
    int candidates = 0;
    // Ends the run once its best walk has the optimum's length, when an
    // optimum is given: after the iteration (the ant, for classic) that found it.
    bool stop_at_optimum = false;
    // The colony run's wall time at most, in seconds: run_once stops it at
    // the first report of progress past it (after an iteration of a variant,
    // every few thousand steps of classic). None: no limit.
    std::optional<double> time_limit{};
    // The network's changes while the colony runs (held by the caller for the
    // run), and the exact optimum of each epoch when it is measured (one per
    // epoch, or none): the run works on its own copy of the network, the
    // trails kept through every change unless restart_on_change asks for a
    // fresh colony at each.
    std::span<const change_epoch> changes{};
    std::span<const std::optional<double>> epoch_optima{};
    // Each epoch's network as the changes up to it leave it, shared by every
    // run that meets them (the trials); empty: each run changes its own copy.
    std::span<const network> epoch_networks{};
    bool restart_on_change = false;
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
    // Every pair's pheromone back to 1.0 and unmarked, as a new run has them.
    void reset_trails();

    const network& net() const { return *net_; }
    // A fresh copy of the network the state was made on, which the state
    // runs on from now on and a run changes as it goes (it shares the
    // network's arrays until it changes them, or takes an epoch's network,
    // sharing that one's); reset() goes back to the network itself. Throws
    // std::bad_alloc.
    network& begin_changes();
    // That copy, or null before begin_changes().
    network* changing() { return own_ ? &*own_ : nullptr; }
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
    const network* source_;
    const network* net_;
    std::optional<network> own_;
    std::vector<double> level_;
    std::vector<char> updated_;
    std::vector<double> to_start_level_;  // empty until a boundary step needs it
    std::vector<char> to_start_updated_;
    random_source random_;
};

// ---- the choice rule (header only, with choice.cpp) -------------------------

// The draw a generator result r gives: r / 2147483647.0, in [0, 1].
inline double draw_value(int r) {
    return static_cast<double>(r) / 2147483647.0;
}

// One edge leaving a node: its target, its length, the length's reciprocal,
// its pheromone level and, for an ant edge of a network, its slot (else -1).
struct out_edge {
    int to;
    double inv_length;
    double length;
    double level;
    int slot;
};

// The roulette wheel over the edges leaving `noeud`. Every edge covers a
// stretch proportional to its attractiveness (1.0 / length) * pheromone; the
// nodes without an edge cover nothing, but the cumulative value they carry
// still counts for the two boundary draws (0.0 and a last value short of 1.0).
// `draw` is called once, after the zero-sum test, and must give a value in [0, 1].
// When the node is chosen through one of the edges, `taken` receives that edge.
template <class Edges, class Draw>
int roulette(const Edges& edges, int noeud, Draw&& draw, out_edge* taken = nullptr) {
    double somme_pour_proba = 0.0;
    for (const out_edge e : edges) {
        somme_pour_proba = somme_pour_proba + e.inv_length * e.level;
    }
    if (somme_pour_proba == 0.0) {
        return noeud;
    }
    const double chemin_probabiliste = draw();
    double cumul = 0.0;
    bool first = true;
    for (const out_edge e : edges) {
        // The nodes before the first edge all hold the cumulative value 0.0.
        if (first && e.to > 0 && cumul >= chemin_probabiliste) {
            return 0;
        }
        first = false;
        cumul = cumul + (e.inv_length * e.level) / somme_pour_proba;
        if (cumul >= chemin_probabiliste) {
            if (taken != nullptr) {
                *taken = e;
            }
            return e.to;
        }
    }
    return 0;
}

// The draw a generator gives. The roulette takes it with operator(); the
// listed choice takes a close value first, without the division, with
// near(), and the exact one of the same value later, if at all, with exact().
struct draw_from {
    random_source* random;
    int value = 0;
    double operator()() {
        value = (*random)();
        return draw_value(value);
    }
    double near() {
        value = (*random)();
        return static_cast<double>(value) * (1.0 / 2147483647.0);
    }
    double exact() const { return draw_value(value); }
};

// A draw given in advance, for the choice rule on a given draw.
struct given_draw {
    double value;
    double operator()() const { return value; }
    double near() const { return value; }
    double exact() const { return value; }
};

// The choice rule over the network's ant edges with the run's levels, on a
// given draw in [0, 1] instead of one from the generator.
int network_choice_for_draw(const run_state& state, int noeud, double draw);

// ---- the walks and the run: classic.cpp, methods.cpp -------------------------

// An ant that has taken this many steps without reaching the food is lost.
constexpr int max_walk_steps = 1000000;

// The deposit of a successful walk: 1.0 / distance.
double pheromone_depose(double distance);

// Told how many of the ants have walked, every few thousand steps; the colony
// itself shows nothing. Returning false stops the run before the next ant.
using colony_progress = std::function<bool(long long done, long long total)>;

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
    long long walks = 0;  // the walks made: fewer than asked when the run was stopped
    // By epoch of params.changes, those that began: the walks from the change
    // until the best walk had the epoch's optimum, or -1 when it never did
    // (or no optimum was given).
    std::vector<long long> recovered_after;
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
    int epoch = 0;                         // the changes met so far
};

// Who watches a run, and how often.
struct colony_watch {
    long long every = 1;  // the ants (classic) or iterations (variants) between two moments
    std::function<void(const colony_moment&)> moment;
};

// Walks the ant `f` from `from`, drawing from and updating `state` as the
// classic ants walk: 0 when it reached the food, 1 when it was lost.
int walk_ant(run_state& state, int from, double rate, frmi f);

// A colony run by the parameters' method, drawing from and updating `state`.
// classic sends params.ants ants, one after another, from node 0: each walk
// ends at the food or is lost (when the choice returns the ant's own node,
// when it stands on a node from which the food cannot be reached, after
// max_walk_steps steps, or when its total cost leaves the int range); a
// successful walk updates every step it took, last step first, with
// ((1.0 - rate) * old) + 1.0 / total. The variants follow their own rules.
// The variants always keep their best walk, which is their result; classic
// keeps it only when `keep_walk` asks, since erasing every walk's cycles
// costs a tenth of its run. `optimum`, when given, is the exact cost the best walk is
// measured against. A `watch` is told of the run's moments (classic then
// keeps its best walk too); a run that ends before its first moment (no ant
// can walk) gives one at its end.
colony_outcome run_method(run_state& state, const run_parameters& params,
                          const colony_progress& progress = nullptr,
                          const std::optional<double>& optimum = std::nullopt,
                          bool keep_walk = true, const colony_watch* watch = nullptr);

}  // namespace colony
