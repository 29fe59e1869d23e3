// The two matrices of a run as the console shows them, streamed row by row
// from the network's pairs and the run's levels.
#include <algorithm>

#include "matrix/matrix.h"
#include "output/output.h"

namespace colony {

void print_length_matrix(const network& net) {
    matrix_write_rows(net.num(), net.num(), stdout, [&](int row, double* cells) {
        std::fill(cells, cells + net.num(), 0.0);
        for (int s = net.pair_first(row); s < net.pair_first(row + 1); ++s) {
            cells[net.pair_to(s)] = net.pair_length(s);
        }
    });
}

void print_pheromone_matrix(const run_state& state) {
    const network& net = state.net();
    const double* levels = state.levels();
    matrix_write_rows(net.num(), net.num(), stdout, [&](int row, double* cells) {
        std::fill(cells, cells + net.num(), 1.0);
        cells[0] = state.to_start_level(row);
        for (int s = net.edge_first(row); s < net.edge_first(row + 1); ++s) {
            cells[net.edge_targets()[s]] = levels[s];
        }
    });
}

}  // namespace colony
