// The command line's options, each written once: its names, its value's
// rule and bounds, its help and its row in the manual's table. The parser,
// --help (and so the man page, made from it) and the manual read this table;
// the defaults and the methods' rates come from their owners.
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "internal/options.h"
#include "output/output.h"
#include "sys/sys.h"

namespace colony {

namespace {

// Keeps each command line option as one row of a static table and makes both the --help text and
// the manual's Markdown table from those rows. A row carries the option's spellings, its texts,
// its bounds and a small function that writes the given value into run_options. The texts hold
// placeholders such as {range} or {q0}, which expand() fills from the row's bounds, from
// default-constructed parameters and options, from the method table and from the picture formats.
// usage_text() and option_table_markdown() walk the same rows in table order, so moving a row
// moves it in both outputs.
constexpr double int_max = std::numeric_limits<int>::max();
// Both limits are doubles because they stand in the same bounds as fractional ones like 1e6. A
// double holds every 32-bit integer exactly, so the limit is not rounded: 2147483647 for int and
// 4294967295 for unsigned where both have 32 bits.
constexpr double unsigned_max = std::numeric_limits<unsigned>::max();

// The words of a list: "a, b or c", each in `quote`.
template <class Names>
std::string listed(const Names& names, const char* quote = "") {
    // The separator is chosen by position: none before the first name, " or " before the last, a
    // comma between. Two names give "a or b" and one gives "a", since the test for the first comes
    // before the test for the last. No names give an empty text.
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) {
        // The conversion to std::string comes first in the sum so that every + after it joins
        // text; two bare char pointers could not be added.
        text += std::string(k == 0                  ? ""
                            : k + 1 == names.size() ? " or "
                                                    : ", ") +
                quote + names[k] + quote;
    }
    return text;
}

std::vector<const char*> method_names() {
    // The vector takes the rows' pointers and not copies of the characters, so the names must
    // outlive it. Order matters too: the first row's name is the one that {methods_md} marks as
    // the default.
    std::vector<const char*> names;
    for (const method_row& row : method_table()) {
        names.push_back(row.name);
    }
    return names;
}

std::vector<const char*> picture_format_names() {
    // The order of picture_formats is kept. The help and the manual present its first entry as the
    // default format and the remaining ones as the alternatives.
    return {std::begin(picture_formats), std::end(picture_formats)};
}

// The variants' default rates, "as 0.5, mmas 0.02, acs 0.1", each name in `quote`.
std::string default_rates(const char* quote) {
    // Rows without a rate of their own are passed over. The separator therefore depends on whether
    // anything has been written yet, not on the row's position: a first row without a rate must
    // not leave a leading comma.
    std::string text;
    for (const method_row& row : method_table()) {
        if (row.rate) {
            text += std::string(text.empty() ? "" : ", ") + quote + row.name + quote + " " +
                    number_text(*row.rate);
        }
    }
    return text;
}

// The walks the variants make when -n is not given (all alike).
std::string default_walks() {
    // Takes the number of the first row that has one and looks no further. The texts speak of the
    // variants as a group, so a method with another number of walks would need its own wording.
    // With no such row the placeholder becomes empty text.
    for (const method_row& row : method_table()) {
        if (row.walks) {
            return std::to_string(*row.walks);
        }
    }
    return "";
}

// For rows whose value is not a bounded number, or that take no value. Their texts must not use
// {range}, since expand() would fill it from this empty range and print bounds that mean nothing.
constexpr range no_range{};

// ---- the table ------------------------------------------------------------

const std::vector<option_row>& rows() {
    // Built on the first call and kept for the rest of the program. In a row, the number after the
    // names is 0 where the option takes no value and otherwise differs from every other row's, so
    // a new option with a value needs an unused one. Next come the value's name, the help's left
    // and right columns, the manual's two cells, the bounds and the action. Actions assign and
    // never add up, which is why the last of two equal options counts. --help and --version have a
    // null action, which must not be called.
    static const std::vector<option_row> table = {
        {"-C,--directory", 1, "DIR", "-C, --directory=DIR",
         "change to DIR before anything else; the output files\n"
         "land there (default: the working directory)",
         "`-C DIR`, `--directory=DIR`", "change to DIR before anything else, as `make -C` does",
         no_range,
         [](const option_row& r, const std::string& t, run_options& o) {
             o.directory = name_value(r, t, "directory");
         }},
        {"-n,--ants",
         4,
         "N",
         "-n, --ants=N",
         "the number of ants, 0 or more (default: asked; the\n"
         "variants make {walks} walks)",
         "`-n N`, `--ants=N`",
         "the number of ants ({range}); that question is not asked. The variants make {walks} "
         "walks when it is not given",
         {0, int_max, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // The row is handed to the value's reader along with the text, so the bounds that
             // {range} prints are at hand where the value is read. 0 lies within them: a run
             // without ants can be asked for.
             o.ants = ants_value(r, t);
         }},
        {"-r,--rate",
         5,
         "R",
         "-r, --rate=R",
         "the evaporation rate, {range}\n"
         "(default: asked; {rates_short})",
         "`-r R`, `--rate=R`",
         "the evaporation rate, {range}; that question is not asked. The variants take the "
         "literature's rates when it is not given: {rates_md}",
         {0, 1, true},
         [](const option_row& r, const std::string& t, run_options& o) {
             o.rate = decimal_value(r, t);
         }},
        {"-s,--seed",
         6,
         "S",
         "-s, --seed=S",
         "seed the generator with S, {range} (default:\n"
         "the clock's seconds, as the interactive program does)",
         "`-s S`, `--seed=S`",
         "seed the generator with S ({range}) instead of the clock: the run is exactly the "
         "interactive run whose clock read S",
         {0, unsigned_max, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // The upper bound is the generator seed's own type limit, not int's, so seeds above
             // 2147483647 are within bounds.
             o.seed = seed_value(r, t);
         }},
        {"--no-matrices", 0, nullptr, "--no-matrices", "do not print the two matrices",
         "`--no-matrices`", "do not print the two matrices", no_range,
         [](const option_row&, const std::string&, run_options& o) { o.matrices = false; }},
        {"--no-draw", 0, nullptr, "--no-draw", "write no test2.dot, render and open nothing",
         "`--no-draw`", "write no `test2.dot`, render and open nothing", no_range,
         [](const option_row&, const std::string&, run_options& o) { o.draw = false; }},
        {"--no-view", 0, nullptr, "--no-view", "render the picture but do not open it",
         "`--no-view`", "render the picture but do not open it", no_range,
         [](const option_row&, const std::string&, run_options& o) { o.view = false; }},
        {"--exact", 0, nullptr, "--exact",
         "also give the exact shortest path and how far the\n"
         "colony's path is from it",
         "`--exact`", "also give the exact shortest path and the colony's distance from it",
         no_range, [](const option_row&, const std::string&, run_options& o) { o.exact = true; }},
        {"--json", 0, nullptr, "--json",
         "print one JSON document on standard output instead of\n"
         "the console report; questions go to standard error",
         "`--json`", "print one JSON document on standard output instead of the console report",
         no_range, [](const option_row&, const std::string&, run_options& o) { o.json = true; }},
        {"--pheromone-picture", 0, nullptr, "--pheromone-picture",
         "also draw what the colony learned: pheromone.dot and\n"
         "its picture, the best path red, the exact one blue",
         "`--pheromone-picture`", "also draw what the colony learned (see below)", no_range,
         [](const option_row&, const std::string&, run_options& o) { o.pheromone_picture = true; }},
        {"--format", 8, "FMT", "--format=FMT",
         "the pictures' format: {formats} (default: {format})", "`--format=FMT`",
         "{formats_md}, for both pictures", no_range,
         [](const option_row&, const std::string& t, run_options& o) {
             // The name must match exactly, case included. A match returns from inside the loop,
             // so reaching the end of it means that no format fitted; o.format then still has its
             // earlier value.
             for (const char* name : picture_formats) {
                 if (t == name) {
                     o.format = t;
                     return;
                 }
             }
             // The names in the message come from the same array that the loop compares with, so a
             // format added there is accepted and listed at once.
             throw usage_error{"--format: '" + t + "' is not a format (" +
                               listed(picture_format_names()) + ")"};
         }},
        {"--trials",
         7,
         "K",
         "--trials=K",
         "run K independent colonies with the seeds S, S + 1, ...\n"
         "(0 skipped), a line each and a summary; no matrices,\n"
         "no files, no drawing (default: one run)",
         "`--trials=K`",
         "run K independent colonies ({range}; see Trials)",
         {1, int_max, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // The lower bound is 1, not 0: one colony is the least that --trials can ask for, and
             // leaving the option out is the way to get the plain single run.
             o.trials = count_value(r, t);
         }},
        {"--jobs",
         9,
         "J",
         "--jobs=J",
         "run the trials on J threads, {range} (default: one\n"
         "per core)",
         "`--jobs=J`",
         "the trials' threads, {range} (default: one per core)",
         {1, 1024, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             o.jobs = count_value(r, t);
         }},
        {"--trace", 10, "FILE", "--trace=FILE",
         "write one JSON line per iteration (classic: per block\n"
         "of ants) to FILE as the colony goes: walks, lost ants,\n"
         "the best lengths and path, the pheromone's spread",
         "`--trace=FILE`",
         "one JSON line per moment of the run, written as it goes (see Watching the colony "
         "learn)",
         no_range,
         [](const option_row& r, const std::string& t, run_options& o) {
             o.trace_file = name_value(r, t, "file");
         }},
        {"--trace-every",
         12,
         "K",
         "--trace-every=K",
         "a record every K iterations (default: 1); classic:\n"
         "every K ants (default: at most 200 records)",
         "`--trace-every=K`",
         "a trace record (and a page frame candidate) every K iterations of a variant (default "
         "1), every K ants of classic (default: at most 200 records)",
         {1, int_max, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // The unit depends on the method: iterations for a variant, ants for classic. The
             // same K therefore gives records of very different spacing, and the two have separate
             // defaults in the texts.
             o.trace_every = count_value(r, t);
         }},
        {"--html", 11, "FILE", "--html=FILE",
         "write a page that plays the run: the graph with the\n"
         "pheromone of each moment, the convergence chart (with\n"
         "--merge: the study's distributions)",
         "`--html=FILE`",
         "one page that plays the run back (see Watching the colony learn); with `--merge`, the "
         "study's page of run-time distributions (see Studies)",
         no_range,
         [](const option_row& r, const std::string& t, run_options& o) {
             o.html_file = name_value(r, t, "file");
         }},
        {"--method", 16, "NAME", "--method=NAME",
         "how the colony learns: classic (the default), as (Ant\n"
         "System), eas (elitist AS), ras (rank-based AS), mmas\n"
         "(MAX-MIN Ant System) or acs (Ant Colony System); -n is\n"
         "the number of walks for every method",
         "`--method=NAME`", "{methods_md} (see Methods)", no_range,
         [](const option_row&, const std::string& t, run_options& o) {
             // The name is looked up and the choice written into o.how by the same call. The
             // accepted names in the message and in the manual's {methods_md} come from the method
             // table, but the help text above spells the methods out, so a new method needs that
             // text edited as well.
             if (!method_from_name(t, o.how)) {
                 throw usage_error{"--method: '" + t + "' is not a method (" +
                                   listed(method_names()) + ")"};
             }
         }},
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
             // This row's texts speak for --beta too, and their {range} is filled from this row's
             // bounds. The two rows must keep the same bounds, or the help would state a wrong
             // range for --beta.
             o.alpha = decimal_value(r, t);
         }},
        {"--beta",
         18,
         "B",
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         {0, 100, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // The four null texts keep this row out of --help and the manual, where --alpha's row
             // covers it, while its names, bounds and action stay in the table like any other's.
             // The texts go together: both outputs test one of them and then read its partner, so
             // a row has either all four or none.
             o.beta = decimal_value(r, t);
         }},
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
             o.colony_size = count_value(r, t);
         }},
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
             // The texts give two defaults because the one in force depends on --heuristic, which
             // may come later on the command line. The action therefore just stores what was given
             // and leaves the choice of a default to code that sees all the options.
             o.q0 = decimal_value(r, t);
         }},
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
             // Read as a decimal, so a weight such as 2.5 can be given although the default, the
             // colony size, is a whole number. 0 is within bounds and gives the best walk so far
             // no extra deposit.
             o.elitist_weight = decimal_value(r, t);
         }},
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
             // The lower bound is 2 because the best walk so far counts as one of the W. With W =
             // 2 it deposits together with one walk of the iteration; W = 1 would leave the
             // iteration's own walks without any deposit.
             o.ranks = count_value(r, t);
         }},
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
             // Leaving the option out is not the same as some value of P: tau_min then follows
             // another rule, tau_max / 2n. On a graph of 50 nodes that is a hundredth of tau_max.
             o.p_best = decimal_value(r, t);
         }},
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
             // The two names are compared here directly, without a table behind them. A further
             // heuristic needs its own branch, a place in the error message and a mention in both
             // texts.
             if (t == "length") {
                 o.heuristic = heuristic_kind::length;
             } else if (t == "goal") {
                 o.heuristic = heuristic_kind::goal;
             } else {
                 throw usage_error{"--heuristic: '" + t + "' is not a heuristic (length or goal)"};
             }
         }},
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
             // 0 is a real choice and not a way to ask for the default: it drops the landmarks and
             // leaves the straight line as the bound. The default itself cannot be set here, since
             // it depends on the number of nodes and the graph is not at hand.
             o.landmarks = count_value(r, t);
         }},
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
             // Here 0 does equal the default and means no lists, so an ant weighs all of a node's
             // edges. A K larger than a node's number of edges is within bounds as well, the limit
             // being the same for every graph.
             o.candidates = count_value(r, t);
         }},
        {"--local-search", 0, nullptr, "--local-search",
         "the variants shorten every walk by its own shortcuts,\n"
         "and each iteration's best through its corridor",
         "`--local-search`",
         "the variants shorten every walk by its own shortcuts, and each iteration's best "
         "through its corridor",
         no_range,
         [](const option_row&, const std::string&, run_options& o) { o.local_search = true; }},
        {"--time-limit",
         27,
         "SECONDS",
         "--time-limit=SECONDS",
         "end each colony run at the first iteration past\n"
         "SECONDS, with its best walk so far; SECONDS lies\n"
         "{range}",
         "`--time-limit=SECONDS`",
         "end each colony run (each trial's) at the first iteration boundary past SECONDS "
         "({range}) with its best walk so far; JSON then says `walks` and `stopped`",
         {0, 1e6, true},
         [](const option_row& r, const std::string& t, run_options& o) {
             // A decimal, so limits below a second can be given. The upper bound of a million
             // seconds is about eleven and a half days. The limit is per colony run: with
             // --trials=10 and a limit of 60, the trials may take ten minutes of colony time in
             // total, shared among the threads.
             o.time_limit = decimal_value(r, t);
         }},
        {"--stop-at-optimum", 0, nullptr, "--stop-at-optimum",
         "end each colony run once its best walk is optimal\n"
         "(computes the exact path, as --exact)",
         "`--stop-at-optimum`",
         "end each colony run once its best walk has the exact optimum's length (implies "
         "`--exact`); with `--trials` the summary gives the seconds to the optimum",
         no_range,
         [](const option_row&, const std::string&, run_options& o) {
             o.stop_at_optimum = true;
             // The stop compares the best walk with the exact optimum, so that optimum has to be
             // computed even when --exact is not given. No action in the table sets o.exact back
             // to false, so the order of the two options does not matter.
             o.exact = true;
         }},
        {"--changes", 29, "FILE", "--changes=FILE",
         "the network's changes while the colony runs, one per\n"
         "line: WALKS FROM TO LENGTH (a number or closed)",
         "`--changes=FILE`",
         "the network's changes while the colony runs, one per line: `WALKS FROM TO LENGTH`, "
         "LENGTH a number or `closed` (see A network that changes)",
         no_range,
         [](const option_row& r, const std::string& t, run_options& o) {
             o.changes_file = name_value(r, t, "file");
         }},
        {"--restart-on-change", 0, nullptr, "--restart-on-change",
         "start the trails again at each change, as a fresh\n"
         "colony would (the baseline of adapting)",
         "`--restart-on-change`",
         "start the trails again at each change of `--changes`, as a fresh colony would: the "
         "baseline that keeping them is measured against",
         no_range,
         [](const option_row&, const std::string&, run_options& o) { o.restart_on_change = true; }},
        {"--study", 30, "FILE", "--study=FILE",
         "run the study FILE describes (graphs, configurations,\n"
         "walks, trials): one JSON line per trial",
         "`--study=FILE`",
         "run the study FILE describes on every core, one JSON line per trial on standard "
         "output (see Studies)",
         no_range,
         [](const option_row& r, const std::string& t, run_options& o) {
             o.study_file = name_value(r, t, "file");
         }},
        {"--plan", 0, nullptr, "--plan",
         "with --study: print one command line per job, run\n"
         "nothing",
         "`--plan`",
         "with `--study`: print one `colony` command line per job and run nothing, for GNU "
         "parallel, Slurm or any other engine",
         no_range, [](const option_row&, const std::string&, run_options& o) { o.plan = true; }},
        {"--job",
         31,
         "N",
         "--job=N",
         "with --study: run the study's job N alone",
         "`--job=N`",
         "with `--study`: run job N of the study alone, as `--plan` lists it, {range}",
         {1, 2147483647, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // Jobs are counted from 1, as --plan lists them, so 0 is out of bounds. The upper
             // bound is written out and equals int_max where int has 32 bits.
             o.job = count_value(r, t);
         }},
        {"--output", 32, "FILE", "--output=FILE",
         "with --study: append the lines to FILE, running only\n"
         "the jobs it does not hold yet",
         "`--output=FILE`",
         "with `--study`: append the lines to FILE instead of standard output, running only "
         "the jobs whose trials it does not hold yet",
         no_range,
         [](const option_row& r, const std::string& t, run_options& o) {
             o.output_file = name_value(r, t, "file");
         }},
        {"--wait", 0, nullptr, "--wait",
         "with --study --output: wait while another study\n"
         "writes to FILE, instead of stopping",
         "`--wait`",
         "with `--study` and `--output`: when another study holds FILE's lock, wait until it "
         "ends (then run only what it left) instead of stopping with exit status 1",
         no_range, [](const option_row&, const std::string&, run_options& o) { o.wait = true; }},
        {"--merge", 0, nullptr, "--merge FILE...",
         "the table of studies' JSON lines (the files given,\n"
         "-: standard input); --csv, --json",
         "`--merge FILE...`",
         "the table of the JSON lines of studies (the files given, `-` for standard input): "
         "per graph and configuration; `--csv` or `--json` instead of the console table",
         no_range, [](const option_row&, const std::string&, run_options& o) { o.merge = true; }},
        {"--csv", 0, nullptr, "--csv", "with --merge: the table as CSV", "`--csv`",
         "with `--merge`: the table as CSV", no_range,
         [](const option_row&, const std::string&, run_options& o) { o.csv = true; }},
        {"--input-format", 13, "FMT", "--input-format=FMT",
         "the graph file's format: classic, dimacs (.gr),\n"
         "edgelist (.txt, .edges, .edgelist, .tsv), dot (.gv,\n"
         ".dot) or graphml (.graphml) (default: from the\n"
         "extension, classic otherwise)",
         "`--input-format=FMT`",
         "`classic`, `dimacs`, `edgelist`, `dot` or `graphml` (default: from the extension, see "
         "Your own graph)",
         no_range,
         [](const option_row&, const std::string& t, run_options& o) {
             // The name is read into a local first and copied to the options after the test, so a
             // refused name leaves o.graph_format as it was. The starting value is never used as
             // an answer: it is overwritten on success and dropped on failure.
             input_format f = input_format::classic;
             if (!format_from_name(t, f)) {
                 // The format names are written by hand here and again in the help and the
                 // manual's text. A new input format has to be added in all three places besides
                 // format_from_name.
                 throw usage_error{"--input-format: '" + t +
                                   "' is not a format (classic, dimacs, edgelist, dot or "
                                   "graphml)"};
             }
             o.graph_format = f;
         }},
        {"--length-attribute", 2, "NAME", "--length-attribute=NAME",
         "the edges' length: the edge list's column or\n"
         "attribute, the DOT attribute or the GraphML key\n"
         "(default: {length_attribute})",
         "`--length-attribute=NAME`",
         "the edge list's column (or its attributes' key), the DOT attribute or the GraphML key "
         "of the lengths (default `{length_attribute}`)",
         no_range,
         [](const option_row& r, const std::string& t, run_options& o) {
             // The name given replaces the default held by run_options, the same member that
             // expand() reads for {length_attribute}. Changing the default there changes the help
             // and the manual with it.
             o.length_attribute = name_value(r, t, "attribute");
         }},
        {"--coordinates", 21, "FILE", "--coordinates=FILE",
         "a DIMACS graph's coordinate file (p aux sp co N,\n"
         "then v ID X Y): the nodes' positions",
         "`--coordinates=FILE`",
         "a DIMACS coordinate file (`p aux sp co N`, then `v ID X Y`) giving the nodes of a "
         "DIMACS graph their positions (see Your own graph)",
         no_range,
         [](const option_row& r, const std::string& t, run_options& o) {
             o.coordinates_file = name_value(r, t, "file");
         }},
        {"--from", 14, "NODE", "--from=NODE, --to=NODE",
         "the anthill and the food, by name or number\n"
         "(needed unless the file names them: classic, or a DOT\n"
         "or GraphML graph's anthill and food attributes)",
         "`--from=NODE`, `--to=NODE`", "the anthill and the food, by name or number", no_range,
         [](const option_row&, const std::string& t, run_options& o) { o.from = t; }},
        {"--to", 15, "NODE", nullptr, nullptr, nullptr, nullptr, no_range,
         [](const option_row&, const std::string& t, run_options& o) { o.to = t; }},
        {"--matrices", 0, nullptr, "--matrices",
         "print the matrices for a graph of another format too", "`--matrices`",
         "print the matrices for a graph of another format too", no_range,
         [](const option_row&, const std::string&, run_options& o) { o.matrices_asked = true; }},
        {"--undirected", 0, nullptr, "--undirected",
         "every edge goes both ways (DOT and GraphML files say\n"
         "so themselves)",
         "`--undirected`", "every edge goes both ways", no_range,
         [](const option_row&, const std::string&, run_options& o) { o.undirected = true; }},
        {"-h,--help", 0, nullptr, "-h, --help", "show this help and exit", "`-h`, `--help`",
         "usage on standard output", no_range, nullptr},
        {"-V,--version", 0, nullptr, "-V, --version", "show the version and exit",
         "`-V`, `--version`", "the version, the copyright and the licence (MIT)", no_range,
         nullptr},
    };
    return table;
}

// The text with its placeholders filled: the row's bounds, the defaults of
// the run's parameters and options, the method table's rates and walks, the
// pictures' formats.
std::string expand(const std::string& text, const range& bounds) {
    // Fresh objects, not the run's own: their member initialisers are the defaults, so the help
    // shows the values a run starts from and a changed default needs no edit here. It also means
    // that the texts never reflect options already given.
    const run_parameters params;
    const run_options options;
    // Each placeholder includes its braces, which keeps similar names apart: {format} is not found
    // inside {formats}, nor {q0} inside {goal_q0}. The whole list is worked out on every call,
    // even for a text without placeholders.
    const std::pair<const char*, std::string> values[] = {
        {"{range}", range_text(bounds)},
        {"{walks}", default_walks()},
        {"{rates_short}",
         [] {  // two lines when one is too long
             std::string text = default_rates("");
             // Looks for a separator from the middle of the text on and turns its space into a
             // line break. For "as 0.5, mmas 0.02, acs 0.1", 26 characters long, the search starts
             // at 13 and finds the comma at 17, so "acs 0.1" goes to the second line. With no
             // separator in the second half the text stays on one line.
             const std::size_t cut = text.find(", ", text.size() / 2);
             return cut == std::string::npos ? text : text.replace(cut, 2, ",\n");
         }()},
        {"{rates_md}", default_rates("`")},
        {"{alpha}", number_text(params.alpha)},
        {"{beta}", number_text(params.beta)},
        {"{colony_size}", std::to_string(params.colony_size)},
        {"{q0}", number_text(params.q0)},
        {"{goal_q0}", number_text(goal_q0)},
        {"{ranks}", std::to_string(params.ranks)},
        {"{landmarks}", std::to_string(default_landmarks)},
        {"{large_landmarks}", std::to_string(large_graph_landmarks)},
        {"{large_nodes}", std::to_string(large_graph_nodes)},
        {"{formats}", listed(picture_format_names())},
        {"{format}", picture_formats[0]},
        {"{formats_md}", "`" + std::string(picture_formats[0]) + "` (default) or " +
                             listed(std::vector<const char*>(std::begin(picture_formats) + 1,
                                                             std::end(picture_formats)),
                                    "`")},
        {"{methods_md}",
         [] {
             // Puts " (default)" after the first name by cutting that name, quotes included, off
             // the front of the list. With the names classic, as and acs, the list "`classic`,
             // `as` or `acs`" loses its first 9 characters and becomes "`classic` (default), `as`
             // or `acs`". The method table must not be empty, since front() needs an element, and
             // its first row must be the default method.
             std::vector<const char*> names = method_names();
             std::string text = listed(names, "`");
             const std::string first = "`" + std::string(names.front()) + "`";
             return first + " (default)" + text.substr(first.size());
         }()},
        {"{length_attribute}", options.length_attribute},
        {"{render_seconds}", std::to_string(options.render_seconds)},
    };
    // Works on a copy, one placeholder after another in the list's order. Text put in for an
    // earlier entry is still searched for the later ones, so a value should not contain a
    // placeholder's name. A placeholder that is not in the list stays in the output as written.
    std::string out = text;
    for (const auto& [name, value] : values) {
        // Replaces every occurrence. The search goes on after the inserted value and not at its
        // start, so a value holding its own placeholder could not keep the loop going forever. An
        // empty value is no problem either: the placeholder is gone, and the search resumes at the
        // text that followed it.
        for (std::size_t at = out.find(name); at != std::string::npos;
             at = out.find(name, at + value.size())) {
            out.replace(at, std::string(name).size(), value);
        }
    }
    return out;
}

// --help's first lines and its last.
constexpr char usage_head[] =
    "Usage: colony [OPTION]... [GRAPH]\n"
    "Look for a short path from node 0 to the food node of a weighted directed graph\n"
    "with an ant colony. Reads GRAPH (graphe.csv when not given; - for standard\n"
    "input), asks for the number of ants and the evaporation rate unless they are\n"
    "given, prints the length and pheromone matrices and the best path, writes\n"
    "le_plus_court_chemin.txt and draws the graph as test2.dot and test2.dot.png.\n"
    "\n";
// Unlike usage_head, this part goes through expand(), which fills in {render_seconds}. A
// placeholder written into the head would be printed as it stands.
constexpr char usage_tail[] =
    "\n"
    "With no option the program runs its interactive dialogue on graphe.csv.\n"
    "When an option is given twice, the last one counts.\n"
    "\n"
    "Exit status:\n"
    "  0 when the run went through; 1 when the graph was refused, the answers ended,\n"
    "  memory ran out or a file (standard output included) could not be written; 2\n"
    "  for a usage error; 130 when trials or a study were interrupted.\n"
    "\n"
    "Environment:\n"
    "  COLONY_RENDER_TIMEOUT\n"
    "                        the seconds Graphviz may take to draw a picture\n"
    "                        (default: {render_seconds}; 0: no limit)\n"
    "  DISPLAY, WAYLAND_DISPLAY\n"
    "                        where the pictures are opened; without either they\n"
    "                        are made but not opened\n"
    "\n"
    "Examples:\n"
    "  colony                                  the interactive program on graphe.csv\n"
    "  colony -n 300 -r 0.2 -s 42 --exact g.csv  one seeded run, with the optimum\n"
    "  colony --trials 50 -n 1000 -r 0.1 --json g.csv > trials.json\n"
    "  colony --method mmas --exact --changes c.txt --html run.html g.csv\n"
    "  colony --study s.json --output lines.jsonl    a study on every core\n"
    "  colony --study s.json --plan | parallel       its jobs through GNU parallel\n"
    "  colony --merge --html study.html lines.jsonl  the study's table and page\n"
    "\n"
    "Report bugs to the project's issue tracker, with the command line, the graph\n"
    "and what the program printed.\n";

// The manual's row of the operand.
constexpr char graph_row[] =
    "| `GRAPH` | read this file instead of `graphe.csv` (`-`: standard input); messages name "
    "it as given; the output files still land in the working directory |\n";

// The column the help's texts start at.
constexpr std::size_t help_column = 24;

}  // namespace

// Gives code outside this file the table itself, not a copy: each call returns the same object, so
// references to its rows stay valid while the program runs normally.
const std::vector<option_row>& option_table() {
    return rows();
}

// Puts the help together once, on the first call, as head, one entry per shown row, then tail. The
// pointer returned belongs to the static string: it stays valid across later calls, and the caller
// must not free it.
const char* usage_text() {
    static const std::string text = [] {
        std::string out = usage_head;
        for (const option_row& row : rows()) {
            // The test must come before anything else reads the row: the next lines index
            // row.shown and make a string of row.help, and both are null in such a row.
            if (row.shown == nullptr) {
                continue;  // its help is the row before's
            }
            // Tells "-n, --ants=N" from "--exact" by the second character. A short name starts
            // after two spaces; a row with a long name alone gets six, the width of the two spaces
            // plus "-n, ", so the long names line up under each other.
            const bool has_short = row.shown[0] == '-' && row.shown[1] != '-';
            std::string left = std::string(has_short ? "  " : "      ") + row.shown;
            // Pads the left part to the help column but leaves at least two spaces. "  -n,
            // --ants=N" is 14 characters and gets 10 more to reach 24. "      --pheromone-picture"
            // is 25 already and gets 2, so its first help line starts further right. The
            // comparison also guards the subtraction, which is unsigned and would wrap to a huge
            // count for a left part longer than the column.
            left += std::string(left.size() + 2 > help_column ? 2 : help_column - left.size(), ' ');
            // Expanded before the indenting below, because a value can bring its own line break,
            // as {rates_short} does, and that line has to be indented too.
            std::string help = expand(row.help, row.bounds);
            for (std::size_t at = help.find('\n'); at != std::string::npos;
                 at = help.find('\n', at + 1)) {
                // Moves each further line of the help under the first by adding spaces after the
                // line break. The search may resume right behind the break, since the spaces added
                // hold no other. A help text must not end in a line break, or it would leave a
                // line of blanks.
                help.insert(at + 1, help_column, ' ');
            }
            out += left + help + "\n";
        }
        // The tail belongs to no option, so an empty range is passed along; the tail therefore
        // must not use {range}.
        return out + expand(usage_tail, range{});
    }();
    return text.c_str();
}

// Builds the table anew on each call and returns it by value. The operand's row comes first and is
// written separately, as GRAPH is not an option and has no row in the table.
std::string option_table_markdown() {
    std::string out = "| Option | Effect |\n|---|---|\n";
    out += graph_row;
    for (const option_row& row : rows()) {
        // Skips the rows described by another row, and with them a null effect that could not be
        // turned into a string. Each effect goes into one table cell unescaped, so it must hold
        // neither a line break nor a vertical bar, which would split the row.
        if (row.manual != nullptr) {
            out += std::string("| ") + row.manual + " | " + expand(row.effect, row.bounds) + " |\n";
        }
    }
    return out;
}

}  // namespace colony
