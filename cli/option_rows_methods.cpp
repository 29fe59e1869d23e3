// The options of the methods: which one, and the settings each reads, each
// written once as the run's are (option_table.cpp).
#include <string>
#include <vector>

#include "internal/options.h"

namespace colony {

namespace {

// The method, and the weights of its choice.
std::vector<option_row> choice_rows() {
    // Each row fills option_row in the order its fields are declared, and fields left off the end
    // keep their defaults. --method gives no irace domain, so irace_parameters passes it over and
    // writes the method's line itself. --beta has null for its help and manual columns because the
    // text of --alpha speaks for both: it must stay directly after that row.
    return {
        {"--method", 16, "NAME", "--method=NAME",
         "how the colony learns: classic (the default), as (Ant\n"
         "System), eas (elitist AS), ras (rank-based AS), mmas\n"
         "(MAX-MIN Ant System), acs (Ant Colony System) or lrta\n"
         "(one greedy agent that learns the distances, no\n"
         "pheromone); -n is the number of walks for every method",
         "`--method=NAME`", "{methods_md} (see Methods)", no_range,
         [](const option_row&, const std::string& t, run_options& o) {
             // The lambda captures nothing, which lets it convert to the plain function pointer in
             // option_row::apply, so all it needs has to come through its three parameters. An
             // unknown name ends in a usage_error that lists the method table's names, and a new
             // method there shows up in the message by itself.
             if (!method_from_name(t, o.params.how)) {
                 throw usage_error{"--method: '" + t + "' is not a method (" +
                                   listed(method_names()) + ")"};
             }
         },
         0, study_part::config, value_kind::text},
        {"--alpha",
         17,
         "A",
         "--alpha=A, --beta=B",
         "the variants' weights of pheromone and of\n"
         "1 / length, {range} (default: {alpha} and {beta})",
         "`--alpha=A`, `--beta=B`",
         "the variants' weights of the pheromone and of 1 / length, each {range} (default "
         "{alpha} and {beta})",
         {0, 100, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // The row is passed on so that decimal_value can check against its bounds and name
             // its option. The same bounds fill {range} in the help, so changing {0, 100} changes
             // both. They are closed: 0 and 100 pass, 100.5 is a usage error. irace searches only
             // 0 to 5 of them.
             o.params.alpha = decimal_value(r, t);
         },
         uses_alpha,
         study_part::config,
         value_kind::number,
         "r (0, 5)"},
        {"--beta",
         18,
         "B",
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         {0, 100, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // Read at 18, just after --alpha at 17: when both values are bad, the error reported
             // is alpha's. The uses_beta bit lets a method that does not read the weight be warned
             // about, and keeps the row out of that method's irace file.
             o.params.beta = decimal_value(r, t);
         },
         uses_beta,
         study_part::config,
         value_kind::number,
         "r (0, 10)"},
        {"--colony-size",
         19,
         "M",
         "--colony-size=M",
         "the variants' ants per iteration, {range}\n"
         "(default: {colony_size})",
         "`--colony-size=M`",
         "the variants' ants per iteration, {range} (default {colony_size})",
         {1, 1000000, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // The lower bound of 1 keeps an iteration from having no ants at all. irace starts at
             // 2, so a colony of one ant can be asked for by hand but is not searched.
             o.params.colony_size = count_value(r, t);
         },
         uses_colony_size,
         study_part::config,
         value_kind::count,
         "i (2, 100)"},
        {"--q0",
         20,
         "Q",
         "--q0=Q",
         "acs: the chance of taking the best edge\n"
         "(default: {q0}, {goal_q0} under --heuristic=goal)",
         "`--q0=Q`",
         "`acs`: the chance of taking the best edge, {range} (default {q0}, {goal_q0} under "
         "`--heuristic=goal`)",
         {0, 1, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // Kept in o itself, not in o.params as alpha and beta are. The default depends on
             // --heuristic, which is read later (25 against 20), so it cannot be settled here and
             // this row stores just the number given.
             o.q0 = decimal_value(r, t);
         },
         uses_q0,
         study_part::config,
         value_kind::number,
         "r (0, 1)"},
        {"--elitist-weight",
         22,
         "E",
         "--elitist-weight=E",
         "eas: the weight of the best walk so far's deposit,\n"
         "{range} (default: the colony size)",
         "`--elitist-weight=E`",
         "`eas`: the weight of the best walk so far's deposit, {range} (default: the colony "
         "size)",
         {0, 1000000, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // The default is the colony size, another option's value, so the help describes it in
             // words and has no placeholder for a number. 0 is within the bounds and leaves the
             // best walk's extra deposit without weight.
             o.params.elitist_weight = decimal_value(r, t);
         },
         uses_elitist_weight,
         study_part::config,
         value_kind::number,
         "r (0, 100)"},
    };
}

// The ranks and MAX-MIN's bound.
std::vector<option_row> bound_rows() {
    // Both rows can be given in a study's configuration, but only --ranks has an irace domain.
    // --p-best ends at its value kind, so its irace field stays null and irace_parameters leaves
    // it out.
    return {
        {"--ranks",
         23,
         "W",
         "--ranks=W",
         "ras: the walks that deposit after each iteration, the\n"
         "best so far included, {range} (default: {ranks})",
         "`--ranks=W`",
         "`ras`: the walks that deposit after each iteration, the best so far included, "
         "{range} (default {ranks})",
         {2, 1000000, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // The count includes the best walk so far, which is why it starts at 2: that walk and
             // at least one ranked walk of the iteration. With --ranks=6, the best so far deposits
             // along with five others.
             o.params.ranks = count_value(r, t);
         },
         uses_ranks,
         study_part::config,
         value_kind::count,
         "i (2, 20)"},
        {"--p-best",
         24,
         "P",
         "--p-best=P",
         "mmas: tau_min from the chance P of building the best\n"
         "walk once converged, {range}\n"
         "(default: tau_max / 2n)",
         "`--p-best=P`",
         "`mmas`: tau_min from the chance of building the best walk once the trails have "
         "converged, {range} (default: tau_min = tau_max / 2n, n the nodes)",
         {0, 1, true},
         [](const option_row& r, const std::string& t, run_options& o) {
             // The only open range among the methods' options: 0 and 1 themselves are refused,
             // while 0.05 passes. In the usual MAX-MIN formula a chance of 0 would divide by zero
             // and a chance of 1 would bring tau_min down to 0.
             o.params.p_best = decimal_value(r, t);
         },
         uses_p_best,
         study_part::config,
         value_kind::number},
    };
}

// The heuristic, what the ants learn of it, and its landmarks.
std::vector<option_row> heuristic_rows() {
    // --learn and --no-learn are a pair: off_switch finds the second in the table as the first
    // one's switch for false, so its name has to remain "--no-" plus the other's. --no-learn has
    // no study part or irace domain of its own, since a study or irace writes the key learn with
    // false instead.
    return {
        {"--heuristic", 25, "H", "--heuristic=H",
         "the variants' weight of an edge beside its pheromone:\n"
         "length (1 / length, the default) or goal (1 / its\n"
         "reduced cost towards the food, by a lower bound from\n"
         "landmarks and, where there are positions, the\n"
         "straight line)",
         "`--heuristic=H`",
         "`length` (default): 1 / length; `goal`: 1 / the move's reduced cost towards the food "
         "under a lower bound on the distance left, from landmarks and, where the nodes have "
         "positions, the straight line (see Methods)",
         no_range,
         [](const option_row&, const std::string& t, run_options& o) {
             // The words are compared exactly, so "Goal" or an empty text falls through to the
             // error.
             if (t == "length") {
                 o.params.heuristic = heuristic_kind::length;
             } else if (t == "goal") {
                 o.params.heuristic = heuristic_kind::goal;
             } else {
                 // The two words are spelled out by hand here, unlike the methods' list. A third
                 // heuristic needs a branch above, this message, the help texts and the irace
                 // domain "c (length, goal)" changed together.
                 throw usage_error{"--heuristic: '" + t + "' is not a heuristic (length or goal)"};
             }
         },
         uses_heuristic, study_part::config, value_kind::text, "c (length, goal)"},
        {"--learn", 0, nullptr, "--learn",
         "the ants learn each node's distance to the food as\n"
         "they walk (LRTA*'s rule), from the goal's bound (0\n"
         "under --heuristic=length), and weigh moves by it\n"
         "(the default under --heuristic=goal)",
         "`--learn`, `--no-learn`",
         "the ants learn each node's distance to the food as they walk: leaving u, h(u) <- "
         "max(h(u), min over u's edges of L + h(v)), from the goal's bound (0 under "
         "`length`); the weights read the learned h as `goal`'s read its bound; JSON's "
         "`learned_bound` says how close it came. The default under `--heuristic=goal`; "
         "`--no-learn` keeps the goal's bound as it is (see Methods)",
         no_range, [](const option_row&, const std::string&, run_options& o) { o.learn = true; },
         uses_learn, study_part::config, value_kind::flag, "c (false, true)"},
        {"--no-learn", 0, nullptr, "--no-learn", "the ants keep the goal's bound as it is", nullptr,
         nullptr, no_range,
         [](const option_row&, const std::string&, run_options& o) { o.learn = false; },
         uses_learn},
        {"--landmarks",
         26,
         "K",
         "--landmarks=K",
         "goal: the bound's landmarks, {range} (default:\n"
         "{landmarks}, {large_landmarks} beyond {large_nodes} nodes; 0: the straight line)",
         "`--landmarks=K`",
         "`--heuristic=goal`: the landmarks of the bound, {range} (default {landmarks}, "
         "{large_landmarks} on a graph of more than {large_nodes} nodes); with 0 the straight "
         "line alone bounds, where the nodes have positions",
         {0, 64, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // 0 is a real choice, the straight line alone, so it cannot stand for "not given".
             // The default depends on the graph's size, which this lambda does not see. The row
             // shares uses_heuristic with --heuristic, and its irace condition narrows that
             // further: the landmarks count only when the heuristic is goal.
             o.landmarks = count_value(r, t);
         },
         uses_heuristic,
         study_part::config,
         value_kind::count,
         "i (1, 32)",
         R"(heuristic == "goal")"},
        {"--bound-quality",
         26,
         "Q",
         "--bound-quality=Q",
         "--heuristic=goal: add landmarks (up to 64, 16 on\n"
         "a graph of more than {large_nodes} nodes) while the\n"
         "bound at the anthill is below Q of its distance,\n"
         "{range} (default: 0, the landmarks as given)",
         "`--bound-quality=Q`",
         "`--heuristic=goal`: landmarks are added after the first (up to 64, 16 on a graph of "
         "more than {large_nodes} nodes) while the bound at the anthill is below Q times its "
         "distance to the food, {range} (default 0: the landmarks as given); JSON's "
         "`goal_bounds` gives the count and the quality reached (see Methods)",
         {0, 1, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // A share of the true distance: with 0.9 and a food 200 away, landmarks are added
             // while the bound at the anthill is below 180. With 0 no bound can be below the
             // target, so the landmarks stay as given. With 1 the bound has to reach the distance
             // itself, or the cap on landmarks ends the search.
             o.bound_quality = decimal_value(r, t);
         },
         uses_heuristic,
         study_part::config,
         value_kind::number},
    };
}

// The candidate lists and how a walk shares its deposit.
std::vector<option_row> list_rows() {
    return {
        {"--candidates",
         28,
         "K",
         "--candidates=K",
         "the variants' candidate lists: each node's K edges\n"
         "of the largest heuristic weight first, the others\n"
         "only when all K are taken, {range}\n"
         "(default: 0, none)",
         "`--candidates=K`",
         "the variants' candidate lists: an ant chooses among a node's K edges of the largest "
         "heuristic weight (the shortest, under `length`) and takes another only when all K "
         "lead to nodes it cannot enter, {range} (default 0: no lists)",
         {0, 1000000, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // With K = 3 at a node of five edges, an ant chooses among the three of largest
             // weight and looks at the other two only when those three all lead to nodes it cannot
             // enter. 0 means no lists, and irace's domain starts there so that it can try going
             // without.
             o.params.candidates = count_value(r, t);
         },
         uses_candidates,
         study_part::config,
         value_kind::count,
         "i (0, 20)"},
        {"--deposit", 28, "D", "--deposit=D",
         "how the variants' walks share their deposit: walk\n"
         "(each edge 1 / the walk's length, the default) or\n"
         "rest (each edge 1 / the best known way to its start\n"
         "plus the walk's rest from there)",
         "`--deposit=D`",
         "`walk` (default): each edge of a walk gets 1 / its length, the literature's; `rest`: "
         "each edge (u, next) gets 1 / (the shortest way to u any walk took + the walk's rest "
         "from u), so that an edge is not paid for the detours before it (see Methods)",
         no_range,
         [](const option_row&, const std::string& t, run_options& o) {
             // The two rules differ on a walk with a detour. Say a walk of length 10 took 6 to
             // reach u, and another walk once reached u in 2: walk pays the edge leaving u 1 / 10,
             // rest pays it 1 / (2 + 4), or 1 / 6.
             if (t == "walk") {
                 o.params.deposit = deposit_kind::walk;
             } else if (t == "rest") {
                 o.params.deposit = deposit_kind::rest;
             } else {
                 throw usage_error{"--deposit: '" + t + "' is not a deposit (walk or rest)"};
             }
         },
         uses_deposit, study_part::config, value_kind::text, "c (walk, rest)"},
    };
}

}  // namespace

std::vector<option_row> method_rows() {
    // The order of the parts is the order of the help. A row with null columns shares the help of
    // the row before it, so a part must not begin with one. The rows are copied into the joined
    // table, which is cheap: their texts are pointers to string literals that live as long as the
    // program.
    return joined({choice_rows(), bound_rows(), heuristic_rows(), list_rows()});
}

}  // namespace colony
