// The classic reader as the record: the graph file read into a network, then
// into the record's matrices.
#include <cstdio>
#include <optional>

#include "formats/formats.h"
#include "graphe/graphe.h"

namespace colony {

graph read_graph(std::FILE* in, const char* name, std::FILE* diag, std::uint64_t memory_limit) {
    const std::optional<network> net = read_network(in, name, diag, memory_limit, true);
    if (!net) {
        return nullptr;
    }
    graph g = graph_from_network(*net);
    if (g == nullptr) {
        report_record_too_large(diag, name, net->num());
    }
    return g;
}

graph main_create_graph(const char* filename) {
    const std::optional<network> net = load_network_file(filename, stdout, true);
    if (!net) {
        return nullptr;
    }
    graph g = graph_from_network(*net);
    if (g == nullptr) {
        report_record_too_large(stderr, filename, net->num());
    }
    return g;
}

}  // namespace colony
