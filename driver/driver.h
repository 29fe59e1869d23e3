// The program: the command line read into run_options, the console dialogue,
// and the run (read, parameters, the colony, the answers, the outputs), once
// or as trials. It holds no algorithm: it wires the layers below. main.cpp
// starts the program here and dispatches; tests and fuzzers may call the dialogue and one run.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "colony/colony.h"
#include "formats/formats.h"
#include "output/output.h"
#include "sys/sys.h"

namespace colony {

// The machine's cores, 1 when it does not say.
inline int core_count() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The nodes from which an iteration's ants walk side by side by default:
// below, a walk is too short to pay for handing it to another thread.
inline constexpr int side_by_side_nodes = 20000;

// What a run is asked to do beyond the dialogue: the command line, read.
struct run_options {
    std::string graph_file = graph_file_name;  // as given: messages name it so
    bool graph_named = false;                  // given on the command line, not the default
    std::string directory;                     // changed to before anything else, when given
    std::optional<int> ants;                   // the question is not asked when given
    std::optional<double> rate;                // likewise; strictly between 0 and 1
    std::optional<unsigned> seed;              // instead of the clock
    // Options were given: the console may say what the dialogue's output
    // alone does not (the program with no argument stays as it is).
    bool any_option = false;
    bool matrices = true;
    bool draw = true;
    bool view = true;
    bool exact = false;
    bool json = false;
    bool pheromone_picture = false;
    std::string format = picture_formats[0];  // of the pictures, one of picture_formats
    std::optional<int> trials;                // independent colonies instead of one run
    // The method and its settings (--method, --alpha, ...): the parameters'
    // defaults until an option gives one. Their ants, rate and seed are the
    // run's, given above or asked.
    run_parameters params;
    std::optional<double> q0;  // --q0; none: run_parameters' q0, or goal_q0 under the goal
    // --learn or --no-learn; none: the ants learn under the goal heuristic alone.
    std::optional<bool> learn;
    std::optional<int>
        landmarks;  // --landmarks: ALT's, 0 for the straight line; none: landmarks_for
    // --bound-quality: landmarks are added (up to most_landmarks_for) while
    // the goal's bound at the anthill is below this share of its distance.
    double bound_quality = 0.0;
    std::optional<std::string> changes_file;   // --changes: the network's changes during the run
    std::optional<input_format> graph_format;  // --input-format; else from the extension
    // How a graph of another format is read (--from, --to, --undirected,
    // --length-attribute, --coordinates); its format is graph_format's.
    input_options input;
    bool matrices_asked = false;  // --matrices: for the formats that print none
    int jobs = 0;  // --jobs: threads for the trials and the goal's searches; 0: one per core
    // The threads the run may use: --jobs, or one per core.
    int threads() const { return jobs > 0 ? jobs : core_count(); }
    int ant_threads = 0;  // --threads: an iteration's ants' threads; 0: ant_threads_for's choice
    std::optional<std::string> trace_file;  // --trace: one JSON line per moment
    std::optional<int> trace_every;         // --trace-every: classic ants between moments
    std::optional<std::string> html_file;   // --html: the report that plays the run
    // Studies: --study FILE (with --plan, --job N, --output FILE), and
    // --merge of their results (files as the operands; --csv).
    std::optional<std::string> study_file;
    bool plan = false;
    std::optional<int> job;
    std::optional<std::string> output_file;
    bool wait = false;  // for --output's lock
    bool merge = false;
    std::vector<std::string> merge_files;
    bool csv = false;
    std::optional<method> irace_method;  // --irace-parameters: print them, run nothing
    std::string completion_shell;        // --completion: print its script, run nothing
    bool wide = false;                   // --wide: the merge's Markdown table of every figure
    // COLONY_RENDER_TIMEOUT, read once (and warned about once) for every
    // renderer of the run: the pictures and the page's layout.
    int render_seconds = default_render_seconds;
    // DISPLAY or WAYLAND_DISPLAY, read once: without either, no viewer is started.
    bool display = true;
};

// Asks for the number of ants (unless ask_ants is false) and the evaporation
// rate (unless ask_rate is false) on `out`, reading the answers from `in`. An
// answer is a word: one that is not wholly a number (or an ant count beyond
// the int range) discards the rest of its line and is asked again, with a hint
// on standard error when it holds a comma; a rate is asked again until it lies
// strictly between 0 and 1. Each answer asked again gets one line on standard
// error saying why. False, with a message on standard error, when the input
// ends or cannot be read (input_error, when not 0, says why beforehand)
// before the answers were given.
bool ask_answers(std::FILE* in, std::FILE* out, int* nb_fourmi, double* rate, bool ask_ants = true,
                 bool ask_rate = true, int input_error = 0);

// One trial as the trials hand it on once it is done.
// The method and the settings it reads, into `doc` under the names the
// run's JSON and a study's lines give them ("method", "alpha", ...).
void add_method_settings(nlohmann::json& doc, const run_parameters& params);

struct finished_trial {
    int index;                     // from 0, in the trials' order
    const run_parameters* params;  // the trials' parameters; the trial's seed is the run's
    const run_result* run;
    const exact_path* exact;     // the exact path it is measured against, or null
    const run_options* options;  // what the trials were asked with
    const goal_bounds* bounds;   // the goal's bounds they ran on, or null
    const network* net;          // the graph as read
};

// Where --trials' trials go: the console report and its summary, the JSON
// document, or a study's lines. The trials hand it each trial and their
// end, and never ask which it is.
class trial_sink {
  public:
    virtual ~trial_sink() = default;
    // Whether a progress meter may show on a terminal while the trials run.
    virtual bool metered() const { return true; }
    virtual void take(const finished_trial& trial) = 0;
    // The trials are over: `totals` holds those that completed (all of them
    // when `complete`).
    virtual void close(const trials_summary& totals, bool complete) = 0;
    // Ctrl-C stopped them after `done` of `planned`.
    virtual void interrupted(long long done, int planned) = 0;
};

// One run in the working directory as `options` say; returns the exit
// status. With the default options this is the interactive program.
// `input_closed`: standard input was closed when the program started.
// `trials`: where --trials' trials go instead of the report the options ask for.
int run_program(const run_options& options = {}, bool input_closed = false,
                trial_sink* trials = nullptr);

// What a caller that holds its graph (the Python module) gets from a run:
// the run's JSON document, or the trials', kept here instead of printed.
// With `ctrl_c`, Ctrl-C is noted while the run lasts and stops it (or the
// trials) at the next iteration.
struct held_run {
    bool ctrl_c = false;
    std::string document;
};

// One run (or the trials) as `options` say, on `net` in place of the graph
// file, which the options then only name: their ants and rate given, --json
// and no drawing, no result file written, standard input never read. The
// exit status (130 once Ctrl-C stopped it), every fault said on standard error.
int run_held_graph(const network& net, const run_options& options, held_run& held);

// The graph file read as run_program reads it, in the format asked or its
// name's, without a run: nothing, with the exit status in `status`, when it
// is refused, its faults said on `diag` (the classic reader's on standard
// error).
std::optional<network> read_run_graph(const run_options& options, std::FILE* diag, int& status);

// Reads the graph, its coordinates and its changes as run_program would, and
// runs nothing: 0, or the exit status with every fault said on standard error.
int check_run_inputs(const run_options& options);

// The outcome of reading the command line: go on with the run, or stop with
// this exit status (0 after --help or --version, 2 after a usage error).
struct parsed_command_line {
    bool run = true;
    int status = 0;
};

// Where a study gives an option: a configuration's settings, or a graph's
// (how to read it, its ends and its changes).
enum class study_part { none, config, graph };
// The kind of value an option takes in a study.
enum class value_kind { text, number, count, flag };

// An option a study may give: its key ("colony_size"), the option it
// becomes ("--colony-size") and its kind.
struct study_key {
    std::string key;
    std::string option;
    value_kind type;
    // A flag's switch for false, where it has one ("--no-learn"); else false
    // gives nothing.
    std::string off = {};
};

// The study's keys of one part, in --help's order, from the option table.
const std::vector<study_key>& study_keys(study_part part);

// Reads argv into `options`. Help and the version go to `out`; a usage error
// is one line naming the option, then "Try 'colony --help'.", on `err`.
parsed_command_line parse_command_line(int argc, const char* const* argv, run_options& options,
                                       std::FILE* out, std::FILE* err);

// Why `output`, written by the option `by`, cannot be written: it is one of
// the inputs, each given as (what it is, its name).
std::optional<std::string> overwritten_input(
    const std::string& output, const std::string& by,
    const std::vector<std::pair<std::string, std::string>>& inputs);

// The program's start, before any run: the C library's memory set up, the
// closed standard streams reserved, the command line read into `options`,
// the environment read once, -C's directory entered and the outputs checked
// against the inputs and each other. The exit status when the program stops
// there (after --help, a usage error), nothing when a run follows.
std::optional<int> start_program(int argc, const char* const* argv, run_options& options,
                                 bool& input_closed);

// The exit status once standard output is flushed: 1 when a write to it failed.
int checked_output(int status);

// Says that memory ran out where no step said what for.
void say_out_of_memory();

}  // namespace colony
