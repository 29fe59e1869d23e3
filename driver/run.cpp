// The run sequence: graph, dialogue, colony, matrices, best path, exact path,
// drawing, and the JSON document in place of the console report when asked.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "driver/progress.h"
#include "driver/report.h"
#include "graphe/graphe.h"
#include "main.h"

namespace colony {

namespace {

// Why standard output first failed, when it did (a write fails only when its
// buffer is flushed, and the reason is gone by the end of the run).
int stdout_error = 0;

// Opens /dev/null on every standard descriptor that is closed, so that no file
// the run opens takes its place. A closed standard output is remembered as a
// write failure, reported at the end of the run.
void reserve_standard_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        const int reserved = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (reserved != fd && reserved != -1) {
            close(reserved);  // cannot happen: open takes the lowest free descriptor
        }
        if (fd == 1) {
            stdout_error = EBADF;
        }
    }
}

const char result_file[] = "le_plus_court_chemin.txt";

// The label of the pheromone picture: what the run was and what it found.
std::string picture_caption(int ants, double rate, unsigned seed, int lost, const best_path& path,
                            const exact_path* exact) {
    char text[200];
    std::snprintf(text, sizeof text, "ants %d, rate %g, seed %u, lost %d, ", ants, rate, seed,
                  lost);
    std::string caption = text;
    caption += path.found ? "colony's cost " + std::to_string(path.cost) : "no colony path";
    if (exact != nullptr) {
        if (exact->found) {
            std::snprintf(text, sizeof text, ", optimum %.10g", exact->cost);
            caption += text;
        } else {
            caption += ", no exact path: " + exact->reason;
        }
    }
    return caption;
}

// The colony run, with the progress line on a terminal; its wall time goes to *seconds.
int run_colony_with_progress(graph g, int nb_fourmi, double rho, double* seconds) {
    progress_meter progress(stderr, isatty(STDERR_FILENO) == 1, progress_meter::clock::now());
    const auto start = std::chrono::steady_clock::now();
    const int lost = launch_colonization(g, nb_fourmi, rho, [&](long long done, long long total) {
        progress.update(done, total, progress_meter::clock::now());
        return true;
    });
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    progress.finish();
    return lost;
}

// The exit status of a run that ends with `status`, once standard output is
// flushed: 1 (with the reason on standard error) when it could not be written.
int checked_output(int status) {
    flush_output(stdout);
    if (std::ferror(stdout) || stdout_error != 0) {
        std::fprintf(stderr, "standard output: cannot write: %s\n",
                     std::strerror(stdout_error != 0 ? stdout_error : EIO));
        return status == 0 ? 1 : status;
    }
    return status;
}

}  // namespace

void flush_output(std::FILE* out) {
    errno = 0;
    if (std::fflush(out) != 0 && out == stdout && stdout_error == 0) {
        stdout_error = errno != 0 ? errno : EIO;
    }
}

int run_program(const run_options& options) {
    reserve_standard_streams();
    const unsigned seed = options.seed.value_or(static_cast<unsigned int>(std::time(nullptr)));
    program_random().seed(seed);
    int nb_fourmi_perdu = 0;
    double rho = options.rate.value_or(0.0);
    int nb_fourmi = options.ants.value_or(0);
    graph g1 = load_graph_file(options.graph_file.c_str(), options.json ? nullptr : stdout);
    if (g1 == nullptr) {
        return 1;
    }
    // With --json, standard output holds the document alone: questions go to standard error.
    std::FILE* questions = options.json ? stderr : stdout;
    if ((!options.ants || !options.rate) &&
        !ask_answers(stdin, questions, &nb_fourmi, &rho, !options.ants, !options.rate)) {
        destroy_graph(g1);
        return 1;
    }
    if (options.trials) {
        const int status = report_trials(g1, options, nb_fourmi, rho, seed);
        destroy_graph(g1);
        return checked_output(status);
    }
    double seconds = 0.0;
    nb_fourmi_perdu = run_colony_with_progress(g1, nb_fourmi, rho, &seconds);
    if (!options.json) {
        if (options.matrices) {
            std::puts("\n length path matrix ");
            matrix_print(*g1->edges);
            std::puts("\npheromone matrix ");
            matrix_print(*g1->pheromone);
        }
        std::printf("number of ants lost : %d\n", nb_fourmi_perdu);
    }
    const best_path path = find_best_path(g1);
    if (!options.json) {
        print_best_path(path);
    }
    std::vector<std::string> files;
    bool written = write_best_path(path, result_file);
    if (written) {
        files.emplace_back(result_file);
    }
    exact_path exact;
    if (options.exact) {
        exact = find_exact_path(g1);
        if (!options.json) {
            print_exact(g1, path, exact);
        }
    }
    drawing_options drawing;
    drawing.format = options.format.c_str();
    drawing.view = options.view;
    drawing.output_to_stderr = options.json;
    const std::string picture_suffix = "." + options.format;
    if (options.draw) {
        if (create_graph_vis(g1)) {
            files.emplace_back("test2.dot");
            if (display_graph_vis(drawing)) {
                files.push_back("test2.dot" + picture_suffix);
            }
        } else {
            written = false;  // no picture of a stale description
        }
    }
    if (options.pheromone_picture) {
        const std::string caption = picture_caption(nb_fourmi, rho, seed, nb_fourmi_perdu, path,
                                                    options.exact ? &exact : nullptr);
        if (create_pheromone_vis(g1, path, options.exact ? &exact : nullptr, caption)) {
            files.emplace_back("pheromone.dot");
            if (display_pheromone_vis(drawing)) {
                files.push_back("pheromone.dot" + picture_suffix);
            }
        } else {
            written = false;
        }
    }
    if (options.json) {
        const run_record record{&options,  g1,
                                nb_fourmi, rho,
                                seed,      nb_fourmi_perdu,
                                path,      options.exact ? &exact : nullptr,
                                files,     seconds};
        std::puts(run_json(record).dump().c_str());
    }
    destroy_graph(g1);
    return checked_output(written ? 0 : 1);
}

int main_program(int argc, const char* const* argv) {
    run_options options;
    const parsed_command_line parsed = parse_command_line(argc, argv, options, stdout, stderr);
    if (!parsed.run) {
        return parsed.status;
    }
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) {
        std::fprintf(stderr, "colony: --directory: cannot change to '%s': %s\n",
                     options.directory.c_str(), std::strerror(errno));
        return 2;
    }
    return run_program(options);
}

}  // namespace colony
