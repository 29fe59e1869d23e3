// The program: the console dialogue and the run (read, parameters, the
// colony, the answers, the outputs), once or as trials, as the command line
// (cli/) asks. It holds no algorithm: it wires the layers below. main.cpp
// starts the program here and dispatches; tests and fuzzers may call the
// dialogue and one run.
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

#include "cli/cli.h"
#include "colony/colony.h"
#include "formats/formats.h"
#include "output/output.h"
#include "sys/sys.h"

namespace colony {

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
