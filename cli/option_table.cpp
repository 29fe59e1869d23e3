// The command line's options, each written once: its names, its value's
// rule and bounds, its help and its row in the manual's table. The parser,
// --help (and so the man page, made from it) and the manual read this table
// (option_texts.cpp writes them from it).
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "internal/options.h"
#include "output/output.h"
#include "sys/sys.h"

namespace colony {

namespace {

// A row's bounds are doubles, so one type serves whole and decimal options alike. The limits of a
// 32-bit int and unsigned fit a double exactly, so comparing a scanned number with them loses
// nothing to rounding.
constexpr double int_max = std::numeric_limits<int>::max();
// seed_value casts this back to a 64-bit integer and compares after each digit, so 4294967296 is
// refused at its last digit and a longer string of digits cannot overflow the sum.
constexpr double unsigned_max = std::numeric_limits<unsigned>::max();

}  // namespace

// ---- the table ------------------------------------------------------------

namespace {

// The run itself: where, how many ants, the rate, the seed and what it shows.
std::vector<option_row> run_rows() {
    // The rows' order here is their order in --help and in the manual. A row's {range} is filled
    // from that same row's bounds, so text and check change together. Each '\n' in a help text
    // gets its indentation from usage_text, so the text must bring none of its own.
    return {
        {"-C,--directory", 1, "DIR", "-C, --directory=DIR",
         "change to DIR before anything else; the output files\n"
         "land there (default: the working directory)",
         "`-C DIR`, `--directory=DIR`", "change to DIR before anything else, as `make -C` does",
         no_range,
         [](const option_row& r, const std::string& t, run_options& o) {
             // An empty DIR throws before the assignment, so o.directory keeps its earlier value.
             // Nothing changes directory here; the setter only stores the name.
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
             // ants_value tests only the lower bound itself and leaves the upper one to the int
             // scan. int_max therefore serves the help and the message here, and a smaller upper
             // bound would need a test of its own there.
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
             // The true in the bounds makes both ends open: 0 and 1 are refused, while 0.5 and
             // 1e-3 pass.
             o.rate = decimal_value(r, t);
         },
         0,
         study_part::config,
         value_kind::number,
         "r (0.01, 0.99)"},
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
             // One leading plus sign is dropped and a minus sign is refused, so +7 seeds with 7
             // and -7 is a usage error.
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
             // The comparison is exact, case included. The match returns from the setter, so
             // leaving the loop means that no format had this name.
             for (const char* name : picture_formats) {
                 if (t == name) {
                     o.format = t;
                     return;
                 }
             }
             // The names come from the array the loop has just searched, so a format added there
             // is accepted, listed in this message and shown in the help without another edit.
             throw usage_error{"--format: '" + t + "' is not a format (" +
                               listed(picture_format_names()) + ")"};
         }},
    };
}

// The trials, the trace and the page.
std::vector<option_row> report_rows() {
    // The numeric options here all start at 1 and have closed bounds. Zero is thus not a way to
    // ask for a default; leaving the option out is.
    return {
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
             // With the bounds {1, int_max}, K = 1 passes, and 0, -3 or 2.5 is a usage error that
             // names --trials.
             o.trials = count_value(r, t);
         }},
        {"--jobs",
         9,
         "J",
         "--jobs=J",
         "run the trials, and the goal's landmark searches, on\n"
         "J threads, {range} (default: one per core)",
         "`--jobs=J`",
         "the threads of the trials and of the goal's landmark searches, {range} (default: one "
         "per core; the answers are the same on any number)",
         {1, 1024, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // The 1024 is both tested by count_value and printed through {range}. Changing it in
             // the bounds changes the check, the help, the manual and the error message at once.
             o.jobs = count_value(r, t);
         }},
        {"--threads",
         9,
         "T",
         "--threads=T",
         "walk an iteration's ants on T threads, {range}\n"
         "(default: on a large graph the cores, shared by the\n"
         "trials at once; else one); the answer is the same on\n"
         "any number",
         "`--threads=T`",
         "the threads an iteration's ants walk on, {range}, for the methods whose ants walk side "
         "by side ({side_by_side_md}); each ant draws from its own stream, so the answer "
         "is the same on any number, and no more than an iteration's ants or the cores are "
         "started (said when asked for more). Default: on a graph of {side_by_side_nodes} nodes "
         "or more, the cores, shared among the trials that run at once; one below that",
         {1, 1024, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // Kept apart from o.jobs because the two levels multiply: jobs counts the threads
             // that run trials, this one the threads inside an iteration. Only 1 .. 1024 is
             // checked here; the limits set by the ants and the cores are not applied by this
             // setter.
             o.ant_threads = count_value(r, t);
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
             // The word "file" only completes the error message for an empty name. The file is not
             // opened here, so a path that cannot be written is accepted at this point.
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
             // The bare count is stored without its unit, which depends on the method: iterations
             // for a variant, ants for classic. The lower bound of 1 keeps a step of zero out.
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
             // One field serves both uses, the page of a run and, with --merge, the page of a
             // study. The setter does not look at which applies, since --merge may come later on
             // the command line.
             o.html_file = name_value(r, t, "file");
         }},
    };
}

// The local search, the run's end and the network's changes.
std::vector<option_row> control_rows() {
    // The fields after the setter matter to studies: study_keys collects the rows by their part
    // and hands on their kind. A row marked config or graph thereby becomes a study setting under
    // its long name with underscores, --corridor-share as corridor_share.
    return {
        {"--local-search", 0, nullptr, "--local-search",
         "the variants shorten every walk by its own shortcuts,\n"
         "and each iteration's best through its corridor",
         "`--local-search`",
         "the variants shorten every walk by its own shortcuts, and each iteration's best "
         "through its corridor",
         no_range,
         [](const option_row&, const std::string&, run_options& o) {
             // A switch takes no value, so the setter ignores the row and the text and has nothing
             // to refuse. Giving the option twice changes nothing.
             o.params.local_search = true;
         },
         uses_local_search, study_part::config, value_kind::flag, "c (false, true)"},
        {"--corridor-share",
         28,
         "S",
         "--corridor-share=S",
         "with --local-search: the corridor holds at most\n"
         "this share of the nodes besides the walks' own,\n"
         "{range} (0: the walks alone; 1: no cap but its own;\n"
         "default: 0.05)",
         "`--corridor-share=S`",
         "with `--local-search`: the corridor holds at most this share of the graph's nodes "
         "besides the walks' own, {range} (0: the walks alone; 1: only its own cap of 16 times the "
         "walks' nodes; default 0.05); the JSON says how much of the graph the corridors held and "
         "how often they "
         "gave the iteration's best (see Methods)",
         {0, 1, false},
         [](const option_row& r, const std::string& t, run_options& o) {
             // The bounds are closed because both ends have a meaning: 0 leaves the walks' own
             // nodes alone in the corridor, and 1 lifts this cap. 1.01 and -0.1 are refused.
             const double share = decimal_value(r, t);
             o.params.corridor_share = share;
         },
         uses_local_search,
         study_part::config,
         value_kind::number,
         "r (0, 0.2)",
         R"(local_search == "true")"},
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
             // The open bounds refuse 0, so it cannot be given to mean no limit. 1e6 is refused
             // too, while 0.5 and 999999 pass.
             o.params.time_limit = decimal_value(r, t);
         }},
        {"--stop-at-optimum", 0, nullptr, "--stop-at-optimum",
         "end each colony run once its best walk is optimal\n"
         "(computes the exact path, as --exact)",
         "`--stop-at-optimum`",
         "end each colony run once its best walk has the exact optimum's length (implies "
         "`--exact`); with `--trials` the summary gives the seconds to the optimum",
         no_range,
         [](const option_row&, const std::string&, run_options& o) {
             // Knowing when to stop takes the exact path's length to compare with, so this option
             // must set both fields. Without o.exact the run would not have been asked for the
             // optimum it is to stop at.
             o.params.stop_at_optimum = true;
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
             // Only the name is kept here; the lines of the file are not read or checked yet. The
             // row's part is graph, so a study finds the key "changes" among the settings of a
             // graph and not among those of a configuration.
             o.changes_file = name_value(r, t, "file");
         },
         0, study_part::graph, value_kind::text},
        {"--restart-on-change", 0, nullptr, "--restart-on-change",
         "start the trails again at each change, as a fresh\n"
         "colony would (the baseline of adapting)",
         "`--restart-on-change`",
         "start the trails again at each change of `--changes`, as a fresh colony would: the "
         "baseline that keeping them is measured against",
         no_range,
         [](const option_row&, const std::string&, run_options& o) {
             // The setter does not ask whether --changes was given: options come in any order, and
             // the file's name may still follow.
             o.params.restart_on_change = true;
         },
         0, study_part::config, value_kind::flag},
    };
}

}  // namespace

// The rows of a run, without those for studies and formats. The list is built once, and callers
// get a reference that stays valid until the program ends, so they need no copy of it.
const std::vector<option_row>& run_option_rows() {
    // Building at the first call, not as a global, keeps this independent of the order in which
    // the globals of different source files are initialised. The initialisation of a local static
    // is also safe when several threads call at once.
    static const std::vector<option_row> table =
        joined({run_rows(), report_rows(), method_rows(), control_rows()});
    return table;
}

// The whole table: the run's rows first, then the study and format rows. It holds copies, so a row
// here and the same row in run_option_rows() have different addresses; compare rows by name and
// not by pointer.
const std::vector<option_row>& option_table() {
    static const std::vector<option_row> table =
        joined({run_option_rows(), study_and_format_rows()});
    return table;
}

// Appends the parts in the order given, keeping duplicates; an empty part adds nothing. The
// elements of an initializer_list are const, so the rows are copied and not moved. The tables
// above pay for that once, as they keep the result in a static.
std::vector<option_row> joined(std::initializer_list<std::vector<option_row>> parts) {
    std::vector<option_row> all;
    for (const std::vector<option_row>& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The options a study may set, as a list for configurations and one for graphs. The first call
// builds both, whichever is asked for. It reads option_table(), so no function that builds rows
// may call it: that would enter the table's initialisation again while it is still running, which
// is undefined.
const std::vector<study_key>& study_keys(study_part part) {
    static const auto keys = [](study_part wanted) {
        std::vector<study_key> all;
        // The keys keep the table's order. off_switch searches the whole table again for each
        // chosen row, which is acceptable because this loop runs once per list.
        for (const option_row& row : option_table()) {
            if (row.part == wanted) {
                // For --corridor-share this gives the key "corridor_share", the name
                // "--corridor-share", the kind number and an empty off switch, since an option
                // with a value has none. For a switch, the last field is its --no- twin when the
                // table has one, else empty.
                all.push_back({setting_key(row), long_name(row), row.kind, off_switch(row)});
            }
        }
        return all;
    };
    static const std::vector<study_key> config = keys(study_part::config);
    static const std::vector<study_key> graph = keys(study_part::graph);
    // Any part other than graph gets the configuration list.
    return part == study_part::graph ? graph : config;
}

}  // namespace colony
