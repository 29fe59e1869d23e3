// Fuzz target: any bytes as the content of the graph file. A graph the reader
// accepts is also printed and walked by the best-path walk.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz_input.h"
#include "graphe/graphe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace colony;
    fuzz::streams io(data, size);
    if (!io.ok()) {
        return 0;
    }
    // Graphs of up to about 1000 nodes: larger ones only take the fuzzer's memory.
    graph gr = read_graph(io.in, "graphe.csv", io.sink, std::uint64_t{16} << 20);
    if (gr != nullptr && gr->num <= 64) {
        matrix_write(*gr->edges, io.sink);
        frmi scout = create_fourmi(gr->num);
        if (scout != nullptr) {
            shortest_path(gr, scout, 0);
            destroy_fourmi(scout);
        }
    }
    destroy_graph(gr);
    return 0;
}
