// Fuzz target: any bytes as the console input, against a small valid graph.
// The colony is kept small: at most 50 ants.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "driver/driver.h"
#include "fuzz_input.h"
#include "graphe/graphe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace colony;
    fuzz::streams io(data, size);
    if (!io.ok()) {
        return 0;
    }
    int nb_fourmi = 0;
    double rho = 0.0;
    if (ask_answers(io.in, io.sink, &nb_fourmi, &rho)) {
        if (!(rho > 0.0 && rho < 1.0)) {
            std::abort();  // the colony must never run with such a rate
        }
        graph gr = create_graph(5, 0, 4);
        add_edge(gr, 0, 1, 2);
        add_edge(gr, 0, 2, 1);
        add_edge(gr, 1, 4, 3);
        add_edge(gr, 2, 3, 1);
        add_edge(gr, 3, 2, 1);
        add_edge(gr, 3, 4, 5);
        program_random().seed(static_cast<unsigned>(size));
        launch_colonization(gr, std::min(nb_fourmi, 50), rho);
        destroy_graph(gr);
    }
    return 0;
}
