// Reads a graph, runs the MAX-MIN Ant System on it and prints the answer:
//   shortest GRAPH FROM TO
#include <answers/answers.h>
#include <formats/formats.h>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: shortest GRAPH FROM TO\n", stderr);
        return 2;
    }
    colony::input_options how;
    how.format = colony::format_for_file(argv[1]);
    how.from = argv[2];
    how.to = argv[3];
    int status = 0;
    const auto net = colony::load_graph(argv[1], how, nullptr, stderr, status);
    if (!net) {
        return status;
    }
    colony::run_parameters params;  // seed 1
    params.how = colony::method::mmas;
    params.ants = 10000;
    params.rate = 0.02;
    colony::run_state state(*net, params.seed);
    const colony::run_result r = colony::run_once(state, params, {}, std::nullopt, true, nullptr);
    for (const int v : r.path.nodes) {
        std::printf("%s ", colony::node_label(&*net, v).c_str());
    }
    std::printf("\nlength %g\n", r.length);
    return r.path.found ? 0 : 1;
}
