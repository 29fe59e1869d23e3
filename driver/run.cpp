// The run: the graph, the dialogue, the parameters, the exact path, the
// colony and its answers, then the outputs (the console report, the result
// file, the drawings, the trace and the page, the JSON document in place of
// the console report when asked); or the trials instead of the one colony.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <new>
#include <optional>
#include <string>

#include "driver/driver.h"
#include "internal/changes.h"
#include "internal/run_bounds.h"
#include "internal/run_report.h"
#include "output/output.h"
#include "sys/sys.h"

namespace colony {

namespace {

// The colony run and its answers, with the progress line on a terminal; a
// noted interruption stops it at the next iteration when `stoppable`.
run_result run_with_progress(run_state& state, const run_parameters& params,
                             const std::optional<double>& optimum, bool keep_walk,
                             const colony_watch* watch, bool stoppable) {
    progress_meter progress = progress_meter::on_standard_error("ants");
    run_result result = run_once(
        state, params,
        [&](long long done, long long total) {
            progress.update(done, total, progress_meter::clock::now());
            return !stoppable || interruption::noted() == 0;
        },
        optimum, keep_walk, watch);
    progress.finish();
    return result;
}

// The run's parameters: the answers and the method's settings.
run_parameters parameters_of(const run_options& options, int ants, double rate, unsigned seed) {
    run_parameters params = options.params;
    params.ants = ants;
    params.rate = rate;
    params.seed = seed;
    params.q0 = options.q0.value_or(params.heuristic == heuristic_kind::goal ? goal_q0 : params.q0);
    return params;
}

// The threads an iteration's ants walk on: --threads; else, on a graph of
// side_by_side_nodes or more, the cores shared among the trials that run at
// once; else one. The answer is the same on any number.
int ant_threads_for(const run_options& options, const network& net) {
    if (options.ant_threads > 0) {
        // No more threads than an iteration has ants, nor than the cores:
        // more would hold a walker's arrays each for the same answer.
        const int ants = std::max(1, options.params.colony_size);
        const int most = std::max(1, std::min(ants, core_count()));
        if (options.ant_threads > most && method_info(options.params.how).ants_side_by_side) {
            std::fprintf(stderr,
                         "colony: warning: --threads %d: the %d ants of an iteration walk on %d "
                         "threads, %s\n",
                         options.ant_threads, ants, most, most == ants ? "one each" : "one a core");
        }
        return std::min(options.ant_threads, most);
    }
    if (net.num() < side_by_side_nodes) {
        return 1;
    }
    const int at_once = options.trials ? std::clamp(*options.trials, 1, options.threads()) : 1;
    return std::max(1, core_count() / at_once);
}

// What the options ask of the run's trace and page.
replay_request replay_request_of(const run_options& options) {
    return {options.trace_file, options.trace_every,  options.html_file,     options.trials,
            options.graph_file, options.changes_file, options.render_seconds};
}

// The variants take no edge of negative length (their eta needs a positive
// one): said once when the graph has such edges.
void warn_about_method(const network& net, const run_parameters& params) {
    if (method_info(params.how).negative_edges) {
        return;
    }
    std::size_t negative = 0;
    for (std::size_t s = 0; s < net.edge_count(); ++s) {
        negative += net.edge_lengths()[s] < 0.0 ? 1 : 0;
    }
    if (negative > 0) {
        std::fprintf(stderr,
                     "colony: warning: the %s ants take no edge of negative length (%zu here); "
                     "--exact still counts them\n",
                     method_name(params.how), negative);
    }
}

// The graph file as the options read it, in `format`, its faults said on `diag`.
std::optional<network> read_graph_of(const run_options& options, input_format format, int& status,
                                     std::FILE* diag) {
    input_options reading = options.input;
    reading.format = format;
    return load_graph(options.graph_file.c_str(), reading, options.json ? nullptr : stdout, diag,
                      status);
}

// What the console shows of a run before the result file: the two matrices
// (for the classic format, or when asked), the ants lost and the colony's path.
void print_run(const run_options& options, input_format format, const run_state& state,
               const run_result& result) {
    const network& net = state.net();
    if (options.matrices && (format == input_format::classic || options.matrices_asked)) {
        std::puts("\n length path matrix ");
        print_length_matrix(net);
        std::puts("\npheromone matrix ");
        print_pheromone_matrix(state);
        for (int v = 0; net.named() && v < net.num(); ++v) {
            std::printf("%d = %s\n", v, net.name(v).c_str());
        }
    }
    std::printf("number of ants lost : %d\n", result.outcome.lost);
    print_colony_path(result.path, &net);
    if (!result.path.found && options.any_option) {
        std::puts("no path from the anthill to the food was found");
    }
}

// The drawing and the pheromone picture, as asked, each named in `files`
// once written. False when a description could not be written.
bool draw_run(const run_options& options, const run_state& state, const run_parameters& params,
              const run_result& result, const exact_path* exact, std::vector<std::string>& files) {
    const network& net = state.net();
    drawing_options drawing;
    drawing.format = options.format.c_str();
    drawing.view = options.view;
    drawing.output_to_stderr = options.json;
    drawing.time_limit = options.render_seconds;
    std::vector<std::string> unshown;  // the pictures no display could show
    if (!options.display) {
        drawing.unshown = &unshown;
    }
    const std::string picture_suffix = "." + options.format;
    bool written = true;
    if (options.draw) {
        if (create_graph_vis(net)) {
            files.emplace_back(drawing_file_name);
            if (display_graph_vis(drawing)) {
                files.push_back(drawing_file_name + picture_suffix);
            }
        } else {
            written = false;  // no picture of a stale description
        }
    }
    if (options.pheromone_picture) {
        const std::string caption =
            picture_caption(net, params, result.outcome.lost, result.path, exact);
        if (create_pheromone_vis(state, result.path, exact, caption)) {
            files.emplace_back(pheromone_file_name);
            if (display_pheromone_vis(drawing)) {
                files.push_back(pheromone_file_name + picture_suffix);
            }
        } else {
            written = false;
        }
    }
    if (!unshown.empty()) {
        std::fprintf(
            stderr, "colony: not opened: no display (the %s %s)\n",
            unshown.size() == 1 ? "picture is" : "pictures are",
            unshown.size() == 1 ? unshown[0].c_str() : (unshown[0] + " and " + unshown[1]).c_str());
    }
    return written;
}

// The format the graph is read in: as asked, or as the file's name says
// (and, for a file named on the command line, its first line). Nothing,
// said, when a file of an unknown extension is no classic file.
std::optional<input_format> format_of(const run_options& options, std::FILE* diag) {
    if (options.graph_format) {
        return options.graph_format;
    }
    if (!options.graph_named) {
        return format_for_file(options.graph_file);
    }
    const format_choice choice = format_for_named_file(options.graph_file);
    if (!choice.refusal.empty()) {
        std::fprintf(diag, "colony: %s: %s\nTry 'colony --help'.\n", options.graph_file.c_str(),
                     choice.refusal.c_str());
        return std::nullopt;
    }
    if (!choice.note.empty()) {
        std::fprintf(diag, "%s\n", choice.note.c_str());
    }
    return choice.format;
}

// The graph file in the format asked or its name's (said in `format`):
// nothing, with the exit status in `status`, each fault said on `diag`.
std::optional<network> graph_of(const run_options& options, std::FILE* diag, int& status,
                                input_format& format) {
    const std::optional<input_format> asked = format_of(options, diag);
    if (!asked) {
        status = 2;
        return std::nullopt;
    }
    format = *asked;
    return read_graph_of(options, format, status, diag);
}

// One colony run and its report: the console's lines, the result file, the
// pictures, the trace and page, and the JSON; the exit status before
// standard output is checked. For a `held` run, its JSON and no result file.
// `first_exact`: the exact path before any change, with --exact.
int single_run(const network& net, const run_options& options, input_format format,
               const run_parameters& params, const run_changes* changes,
               const goal_bounds* asked_bounds, const exact_path& first_exact, run_replay& replay,
               held_run* held) {
    std::optional<run_state> state;
    run_result result;
    try {
        state.emplace(net, params.seed);
        // The best walk is reported in JSON and under --exact alone.
        result =
            run_with_progress(*state, params, first_exact.optimum(), options.json || options.exact,
                              replay.watch(), held != nullptr && held->ctrl_c);
    } catch (const std::bad_alloc&) {
        std::fputs("colony: not enough memory to send the ants\n", stderr);
        return 1;
    }
    // Under changes, the answers are those of the network as the run left it.
    const int met = static_cast<int>(result.outcome.recovered_after.size());
    const exact_path& exact = changes != nullptr && met > 0 && options.exact
                                  ? changes->exact[static_cast<std::size_t>(met - 1)]
                                  : first_exact;
    const exact_path* asked_exact = options.exact ? &exact : nullptr;
    const network& now = state->net();
    if (!options.json) {
        print_run(options, format, *state, result);
    }
    std::vector<std::string> files;
    bool written = held != nullptr || write_colony_path(result.path, result_file_name, &now);
    if (written && held == nullptr) {
        files.emplace_back(result_file_name);
    }
    if (options.exact && !options.json) {
        print_exact(now, result.path, exact);
        if (method_info(params.how).scout_answer) {
            print_best_walk(result.outcome.walk, now);
        }
    }
    if (!options.json && result.stopped != run_end::walks) {
        std::printf("the run stopped after %lld of %d walks: %s\n", result.outcome.walks,
                    params.ants,
                    result.stopped == run_end::time      ? "its time was up"
                    : result.stopped == run_end::optimum ? "its best walk was optimal"
                                                         : "it was told to");
    }
    if (changes != nullptr && !options.json) {
        print_epochs(net, params.changes, changes->exact, result.outcome.recovered_after);
    }
    written = draw_run(options, *state, params, result, asked_exact, files) && written;
    if (options.pheromone_picture && !options.json) {  // where what the colony learned is
        const auto drawn = std::find(files.begin(), files.end(), pheromone_file_name);
        if (drawn != files.end()) {
            const bool rendered = drawn + 1 != files.end() && drawn[1].rfind(*drawn, 0) == 0;
            std::printf("the pheromone is drawn in %s%s\n", drawn->c_str(),
                        rendered ? (" and " + drawn[1]).c_str() : "");
        }
    }
    if (replay.watching()) {
        if (changes != nullptr && options.exact) {
            replay.epochs_exact(&first_exact, changes->exact);
        }
        written =
            replay.finish_run(now, result, asked_exact, first_exact.optimum(), files) && written;
    }
    if (options.json) {
        const run_record record{&options, &now, &params, &result, asked_exact, files, asked_bounds};
        if (held != nullptr) {
            held->document = json_text(run_json(record));
        } else {
            std::puts(json_text(run_json(record)).c_str());
        }
    }
    return written ? 0 : 1;
}

}  // namespace

int check_run_inputs(const run_options& options) {
    int status = 1;
    input_format format = input_format::classic;
    const std::optional<network> net = graph_of(options, stderr, status, format);
    if (!net) {
        return status;
    }
    if (options.changes_file) {
        const run_parameters params =
            parameters_of(options, options.ants.value_or(0), options.rate.value_or(0.5), 1);
        // The file is checked: no epoch's optimum is needed.
        if (!prepare_changes(*options.changes_file, false, *net, params, status)) {
            return status;
        }
    }
    return 0;
}

namespace {

// The run on the network read (or held), from the dialogue on: the exit
// status. `seed`: the clock's when the options give none, read before the graph.
int run_network(const network& net, input_format format, const run_options& options, unsigned seed,
                bool input_closed, trial_sink* trials, held_run* held) {
    int status = 1;
    // With --json, standard output holds the document alone: questions go to standard error.
    std::FILE* questions = options.json ? stderr : stdout;
    double rate = options.rate.value_or(0.0);
    int ants = options.ants.value_or(0);
    if (held != nullptr && (!options.ants || !options.rate)) {
        std::fputs("colony: a held graph's run is given its ants and its rate\n", stderr);
        return 2;
    }
    if ((!options.ants || !options.rate) &&
        !ask_answers(stdin, questions, &ants, &rate, !options.ants, !options.rate,
                     input_closed ? EBADF : 0)) {
        return 1;
    }
    run_parameters params = parameters_of(options, ants, rate, seed);
    params.threads = ant_threads_for(options, net);
    warn_about_method(net, params);
    std::optional<run_changes> changes;
    if (options.changes_file) {
        changes = prepare_changes(*options.changes_file, options.exact, net, params, status);
        if (!changes) {
            return status;
        }
        params.changes = changes->epochs;
        params.epoch_optima = changes->optima;
        params.epoch_networks = changes->networks;
    }
    std::optional<goal_bounds> bounds;
    std::vector<std::vector<double>> epoch_bounds;
    if (!find_bounds(net, changes ? &*changes : nullptr, options, params, bounds, epoch_bounds)) {
        return 1;
    }
    const goal_bounds* asked_bounds = bounds ? &*bounds : nullptr;
    run_replay replay(replay_request_of(options), net, params);
    if (!replay.ok()) {
        return 1;
    }
    // The exact path comes first: the colony's best walk is measured against
    // it, and what the trails learned along it (and along each epoch's).
    const run_changes* met = changes ? &*changes : nullptr;
    const exact_path first_exact = options.exact ? find_exact_path(net) : exact_path{};
    const std::vector<std::vector<int>> exact_nodes =
        options.exact ? exact_nodes_of(first_exact, met) : std::vector<std::vector<int>>{};
    params.exact_nodes = exact_nodes;
    // The learned bound is measured against each epoch's distances to the food.
    const std::vector<std::vector<double>> food_distances =
        options.exact && learns(params) ? by_epoch(net, met, distances_to_food)
                                        : std::vector<std::vector<double>>{};
    params.food_distances = food_distances;
    replay.measure_along({exact_nodes, food_distances});
    if (options.trials) {
        std::string* document = held != nullptr ? &held->document : nullptr;
        const int ended = report_trials(net, options, params, asked_bounds, met, first_exact,
                                        replay, trials, document);
        return held != nullptr ? ended : checked_output(ended);
    }
    const int ended =
        single_run(net, options, format, params, met, asked_bounds, first_exact, replay, held);
    return held != nullptr ? ended : checked_output(ended);
}

// The run's seed: the options', or the clock's seconds now.
unsigned seed_of(const run_options& options) {
    return options.seed.value_or(static_cast<unsigned int>(std::time(nullptr)));
}

}  // namespace

int run_program(const run_options& options, bool input_closed, trial_sink* trials) {
    // The clock is read when the run starts, before the dialogue waits.
    const unsigned seed = seed_of(options);
    int status = 1;
    input_format format = input_format::classic;
    const std::optional<network> net = graph_of(options, stderr, status, format);
    if (!net) {
        return status;
    }
    return run_network(*net, format, options, seed, input_closed, trials, nullptr);
}

std::optional<network> read_run_graph(const run_options& options, std::FILE* diag, int& status) {
    input_format format = input_format::classic;
    return graph_of(options, diag, status, format);
}

int run_held_graph(const network& net, const run_options& options, held_run& held) {
    const unsigned seed = seed_of(options);
    std::optional<interruption> ctrl_c;
    if (held.ctrl_c) {
        ctrl_c.emplace(std::initializer_list<int>{ctrl_c_signal}, false);
    }
    const int status =
        run_network(net, input_format::edgelist, options, seed, true, nullptr, &held);
    return held.ctrl_c && interruption::noted() != 0 ? 130 : status;
}

}  // namespace colony
