// The colony's path on the console and in the result file.
#include <cstdio>
#include <string>

#include "output/output.h"
#include "sys/sys.h"

namespace colony {

namespace {

// The accented letters are written as escapes, so the source stays plain ASCII whatever encoding
// the compiler assumes.
const char no_path_message[] = "Aucun chemin ne peut \u00eatre d\u00e9fini";

}  // namespace

// Without a network there are no lengths to sum, so the path's stored cost is used. The path is
// measured again only under the positive rule.
std::string cost_text(const colony_path& path, const network* net) {
    if (net == nullptr || net->rule() != edge_rule::positive) {
        return std::to_string(path.cost);
    }
    return cost_text(path, path_length(*net, path.nodes), net->rule());
}

std::string cost_text(const colony_path& path, double length, edge_rule rule) {
    if (rule != edge_rule::positive) {
        return std::to_string(path.cost);
    }
    return number_text(length);
}

std::string number_text(double v) {
    // The longest finite result has 17 characters: a sign, ten digits, a point and an exponent
    // such as e-308.
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

void print_colony_path(const colony_path& path, const network* names) {
    if (!path.found) {
        std::puts(no_path_message);
        return;
    }
    std::fputs("shortest path is ", stdout);
    for (const int node : path.nodes) {
        std::printf("[%s] ", node_label(names, node).c_str());
    }
    std::printf("\nwith a cost of %s\n\n", cost_text(path, names).c_str());
}

// Finding no path is not a failure: the file then holds only the opening words, without a newline,
// and the result is still that of close().
bool write_colony_path(const colony_path& path, const char* filename, const network* names) {
    output_file out(filename);
    out.print("the shortest path is ");
    if (path.found) {
        for (const int node : path.nodes) {
            out.print("[%s]", node_label(names, node).c_str());
        }
        out.print(" with a cost of %s\n", cost_text(path, names).c_str());
    }
    return out.close();
}

}  // namespace colony
