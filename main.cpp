// The program driver: reads graphe.csv, runs the colony, reports and draws.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "graphe/graphe.h"

namespace colony {

int run_program() {
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    graph g1 = main_create_graph("graphe.csv");
    if (g1 == nullptr) {
        return 1;
    }
    destroy_graph(g1);
    return 0;
}

}  // namespace colony

#ifndef COLONY_NO_ENTRY_POINT
int main() { return colony::run_program(); }
#endif
