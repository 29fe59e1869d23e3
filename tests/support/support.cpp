// The tests' graphs, made through the classic interface.
#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace colony::fixture {

graph_handle make_graph(int num, int food, const std::vector<edge_spec>& edges) {
    graph_handle g{create_graph(num, 0, food)};
    if (g == nullptr) {
        throw std::runtime_error("create_graph failed");
    }
    // The edges go in one by one in the caller's order, so a repeated pair reaches add_edge again
    // after its first length.
    for (const edge_spec& e : edges) {
        add_edge(g, e.from, e.to, e.length);
    }
    return g;
}

graph_handle graph_from_text(const std::string& text, std::string* diag) {
    std::FILE* in = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), in);
    // Back to the first byte for the reader; a stream also needs repositioning between writing and
    // reading.
    std::rewind(in);
    char* buf = nullptr;
    std::size_t size = 0;
    std::FILE* err = open_memstream(&buf, &size);
    graph_handle g{read_graph(in, "graphe.csv", err)};
    // Closing comes before buf and size are used: open_memstream only brings them up to date on a
    // flush or close.
    std::fclose(err);
    if (diag != nullptr) {
        diag->assign(buf, size);
    }
    std::free(buf);
    std::fclose(in);
    return g;
}

}  // namespace colony::fixture
