// The command line: every option written once in the option table, read
// into run_options (CLI11), checked, and described by the same rows in
// --help, the manual's table, the completion scripts, irace's parameter
// file and the studies' keys. It runs nothing: the driver runs what it asks.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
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

// irace's parameter file for the method (irace.cpp): the method fixed, then
// each setting it reads that the option table marks as tuned, with its
// switch, type, domain and condition, in columns.
std::string irace_parameters(method m);

// The completion script of `shell` ("bash" or "zsh") for the option table
// (completion.cpp).
std::string completion_script(const std::string& shell);

}  // namespace colony
