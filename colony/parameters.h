// What a colony run is asked: the methods, their table and the settings they
// read (methods.cpp, settings.cpp), the heuristics, and run_parameters, one
// validated value.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "network/network.h"

namespace colony {

// How the colony learns. classic: the program's own rule (ants one after
// another, each successful walk updates its steps, no evaporation). as: Ant
// System. eas: elitist Ant System. ras: rank-based Ant System. mmas: MAX-MIN
// Ant System. acs: Ant Colony System. lrta: no colony, one greedy agent that
// learns each node's distance to the food (Learning Real-Time A*, Korf 1990),
// the yardstick of what the learned bound alone finds.
enum class method { classic, as, eas, ras, mmas, acs, lrta };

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
    uses_deposit = 512,
    uses_learn = 1024,
    uses_candidates = 2048,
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
    // An iteration's ants walk side by side (params.threads at once), each
    // drawing from a stream of its own: none of them changes what another
    // of the iteration sees. (classic's ants update the trails as they
    // come; acs's local update changes them at every step.)
    bool ants_side_by_side = false;
    // It lays trails, which evaporate at its rate (lrta lays none).
    bool trails = true;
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

// How a variant's walk shares its deposit among its edges. walk: each edge
// the walk's 1 / L, the literature's. rest: each edge (u, next) 1 / (P(u) +
// R(u)), R(u) the walk's rest from u to the food and P(u) the shortest way
// to u any walk of the run has taken: the length of the best walk known
// that goes on from u this walk's way, so that an edge is not paid for the
// detours the walk took before reaching it.
enum class deposit_kind { walk, rest };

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
    bool local_search = false;  // shorten every walk by its own shortcuts
    // The local search's corridor holds at most this share of the nodes
    // besides the walks' own: 1, no cap beyond its own.
    double corridor_share = 0.05;
    std::optional<double> elitist_weight{};  // eas: the best walk's weight; none: colony_size
    int ranks = 6;                   // ras: the walks that deposit, the best so far included
    std::optional<double> p_best{};  // mmas: tau_min from this chance; none: tau_max / 2n
    heuristic_kind heuristic = heuristic_kind::length;
    deposit_kind deposit = deposit_kind::walk;
    // goal: h by node, one per node, held by the caller for the run: under
    // changes, a bound for every epoch's network.
    std::span<const double> goal_bound{};
    // goal: each epoch's own bound, made on its network (one more than the
    // epochs, the first before any change): a fresh colony at each change
    // starts from it (restart_on_change), and learned values rise to it;
    // empty: goal_bound throughout.
    std::span<const std::vector<double>> epoch_goal_bounds{};
    // The ants learn each node's distance to the food as they walk (LRTA*'s
    // rule): leaving u, h(u) <- max(h(u), min over u's edges of L + h(v)),
    // from the goal's bound (0 under the length heuristic); the weights read
    // the learned h as the goal's read its bound. lrta always learns.
    bool learn = false;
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
    // The exact path's nodes before any change and after each epoch (one
    // more than the epochs), when it is measured: the trails' agreement at
    // the end is measured along the one of the epoch the run ended in.
    std::span<const std::vector<int>> exact_nodes{};
    bool restart_on_change = false;
    // Each node's distance to the food before any change and after each
    // epoch (one more than the epochs), when it is measured: the learned
    // bound is measured against the one of the epoch the run ended in.
    std::span<const std::vector<double>> food_distances{};
    // The threads an iteration's ants walk on, for a method whose ants walk
    // side by side: the answer is the same on any number of them.
    int threads = 1;
};

// Whether the run's ants learn the distances: asked, or lrta's own way.
inline bool learns(const run_parameters& params) {
    return params.learn || params.how == method::lrta;
}

}  // namespace colony
