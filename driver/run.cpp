// The fixed run sequence: graph, dialogue, colony, matrices, best path, drawing.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "driver/progress.h"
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

}  // namespace

void flush_output(std::FILE* out) {
    errno = 0;
    if (std::fflush(out) != 0 && out == stdout && stdout_error == 0) {
        stdout_error = errno != 0 ? errno : EIO;
    }
}

int run_program() {
    reserve_standard_streams();
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    int nb_fourmi_perdu = 0;
    double rho = 0.0;
    int nb_fourmi = 0;
    graph g1 = main_create_graph("graphe.csv");
    if (g1 == nullptr) {
        return 1;
    }
    if (!ask_answers(stdin, stdout, &nb_fourmi, &rho)) {
        destroy_graph(g1);
        return 1;
    }
    progress_meter progress(stderr, isatty(STDERR_FILENO) == 1, progress_meter::clock::now());
    nb_fourmi_perdu = launch_colonization(g1, nb_fourmi, rho, [&](long long done, long long total) {
        progress.update(done, total, progress_meter::clock::now());
    });
    progress.finish();
    std::puts("\n length path matrix ");
    matrix_print(*g1->edges);
    std::puts("\npheromone matrix ");
    matrix_print(*g1->pheromone);
    std::printf("number of ants lost : %d\n", nb_fourmi_perdu);
    bool written = export_shortest_path(g1, "le_plus_court_chemin.txt");
    if (create_graph_vis(g1)) {
        display_graph_vis();
    } else {
        written = false;  // no picture of a stale description
    }
    destroy_graph(g1);
    flush_output(stdout);
    if (std::ferror(stdout) || stdout_error != 0) {
        std::fprintf(stderr, "standard output: cannot write: %s\n",
                     std::strerror(stdout_error != 0 ? stdout_error : EIO));
        return 1;
    }
    return written ? 0 : 1;
}

}  // namespace colony
