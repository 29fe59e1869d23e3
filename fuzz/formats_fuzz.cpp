// Fuzz target: any bytes as a graph file of a named format, read by that
// format's reader. The first byte picks the format (its value modulo 4: edge
// list, DIMACS, DOT, GraphML; with bit 5 set: GML, Pajek, GEXF, node-link
// JSON), --undirected (bit 7) and the local search (bit 6). A graph it accepts is finished with its
// first node as the anthill and its last as the food, then given its exact path and a short colony
// of every method.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "graphe/graphe.h"
#include "internal/builder.h"

namespace {

// A DIMACS problem line of more nodes than the fuzzer's memory holds names for.
bool too_many_nodes(const std::string& text) {
    const std::size_t p = text.find("p sp");
    return p != std::string::npos && std::strtoll(text.c_str() + p + 4, nullptr, 10) > 100000;
}

// A Pajek *vertices line of more vertices than the fuzzer's memory holds names for.
bool too_many_vertices(const std::string& text) {
    const std::size_t v = text.find("ertices");
    return v != std::string::npos && std::strtoll(text.c_str() + v + 7, nullptr, 10) > 100000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace colony;
    fuzz::streams io(data, 0);
    if (size == 0 || !io.ok()) {
        return 0;
    }
    const int format = data[0] % 4 + ((data[0] & 32) != 0 ? 4 : 0);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    formats::builder b("fuzz", io.sink);
    formats::self_description self;
    bool read = false;
    switch (format) {
        case 0:
            read = formats::read_edgelist(text, "fuzz", io.sink, "weight", b);
            break;
        case 1:
            read = !too_many_nodes(text) && formats::read_dimacs(text, "fuzz", io.sink, b);
            break;
        case 2: {
            // The DOT reader takes a stream: the bytes in memory.
            std::string copy = text;
            std::FILE* in = copy.empty() ? nullptr : fmemopen(copy.data(), copy.size(), "r");
            read = in != nullptr && formats::read_dot(in, "fuzz", io.sink, "weight", b, self);
            if (in != nullptr) {
                std::fclose(in);
            }
            break;
        }
        case 3:
            read = formats::read_graphml(text, "fuzz", io.sink, "weight", "", b, self);
            break;
        case 4:
            read = formats::read_gml(text, "fuzz", io.sink, "weight", "", b, self);
            break;
        case 5:
            read = !too_many_vertices(text) && formats::read_pajek(text, "fuzz", io.sink, b, self);
            break;
        case 6:
            read = formats::read_gexf(text, "fuzz", io.sink, "weight", "", b, self);
            break;
        default:
            read = formats::read_node_link(text, "fuzz", io.sink, "weight", "", b, self);
            break;
    }
    if (!read || b.nodes() == 0) {
        return 0;
    }
    const int last = static_cast<int>(b.nodes()) - 1;
    const network net = b.finish(0, last, self.undirected || data[0] >= 128);
    const exact_path exact = find_exact_path(net);
    for (const method how : {method::classic, method::as, method::mmas, method::acs}) {
        run_state state(net, 1);
        run_parameters params{20, 0.3, 1};
        params.how = how;
        params.local_search = (data[0] & 64) != 0;
        const colony_outcome outcome = run_method(state, params);
        const colony_path path =
            how == method::classic ? find_colony_path(state) : walk_as_path(net, outcome.walk);
        (void)path;
    }
    (void)exact;
    return 0;
}
