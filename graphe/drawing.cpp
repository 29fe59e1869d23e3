// The drawing: the lengths as the Graphviz description "test2.dot", its
// rendering by Graphviz and the desktop viewer.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphe/graphe.h"
#include "graphe/output_file.h"

namespace colony {

bool create_graph_vis(graph g) {
    output_file out("test2.dot");
    out.print("digraph Test {\n");
    for (int from = 0; g != nullptr && from < g->num; ++from) {
        const double* row = g->edges->data[from];
        for (int to = 0; to < g->num; ++to) {
            if (row[to] != 0.0) {
                out.print("%d->%d[penwidth=2, label= %f]\n", from, to, row[to]);
            }
        }
    }
    out.print("}");
    return out.close();
}

namespace {

// True when `name` is an executable file in one of PATH's directories.
bool on_path(const char* name) {
    const char* dirs = std::getenv("PATH");
    if (dirs == nullptr) {
        return false;
    }
    for (const char* dir = dirs;; ++dir) {
        const char* colon = std::strchr(dir, ':');
        const int len = static_cast<int>(colon != nullptr ? colon - dir : std::strlen(dir));
        char candidate[4096];
        const int n = len == 0
                          ? std::snprintf(candidate, sizeof candidate, "./%s", name)
                          : std::snprintf(candidate, sizeof candidate, "%.*s/%s", len, dir, name);
        struct stat st {};
        if (n > 0 && static_cast<std::size_t>(n) < sizeof candidate && stat(candidate, &st) == 0 &&
            S_ISREG(st.st_mode) && access(candidate, X_OK) == 0) {
            return true;
        }
        if (colon == nullptr) {
            return false;
        }
        dir = colon;
    }
}

bool succeeded(int status) {
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void display_graph_vis() {
    // What the outside commands print comes after everything printed so far.
    std::fflush(stdout);
    if (!on_path("dot")) {
        std::fputs("test2.dot.png: not drawn: Graphviz (dot) is needed for the picture\n", stderr);
        return;
    }
    // The picture is opened only when it is this run's.
    if (!succeeded(std::system("dot -Tpng -O test2.dot"))) {
        return;
    }
    std::fflush(stdout);
    if (!on_path("xdg-open")) {
        std::fputs("test2.dot.png: not opened: xdg-open (xdg-utils) is needed to show it\n",
                   stderr);
        return;
    }
    std::system("xdg-open test2.dot.png");
}

}  // namespace colony
