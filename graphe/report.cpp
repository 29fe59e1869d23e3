// The best path: the greedy walk along the strongest reinforced pheromone,
// over the classic record or a run's state, and its report on the console and
// in the result file.
#include <cstdio>
#include <limits>
#include <string>

#include "graphe/graphe.h"
#include "graphe/internal.h"
#include "sys/sys.h"

namespace colony {

namespace {

const char no_path_message[] = "Aucun chemin ne peut \u00eatre d\u00e9fini";

// The scout's walk from `noeud`: strongest(node, the node before it or -1)
// names the next node, and
// length(from, to) the length a move adds.
template <class Strongest, class Length>
void trace(frmi f, int noeud, int food, const Strongest& strongest, const Length& length) {
    stack* path = f->path;
    for (;;) {
        --f->ttl;
        if (noeud == food || f->ttl <= 0) {
            stack_push(path, noeud);
            break;
        }
        const int index = strongest(noeud, path->top >= 0 ? path->data[path->top] : -1);
        stack_push(path, noeud);
        noeud = index;
    }
    // The lengths are added from the last move back to the first.
    for (int k = path->top - 1; k >= 0; --k) {
        f->distance = saturate_to_int(static_cast<double>(f->distance) +
                                      length(path->data[k], path->data[k + 1]));
    }
}

// The column of the highest pheromone entry of the record's row that a
// successful walk updated; 0 when none is positive.
int strongest_reinforced(graph g, int noeud) {
    const double* row = g->pheromone->data[noeud];
    if (g->reinforced.empty()) {
        return 0;  // no colony ran: nothing was reinforced
    }
    const std::size_t base = pair_index(g, noeud, 0);
    double bigger = 0.0;
    int index = 0;
    for (int i = 0; i < g->num; ++i) {
        if (row[i] > bigger && g->reinforced[base + static_cast<std::size_t>(i)]) {
            bigger = row[i];
            index = i;
        }
    }
    return index;
}

// The same over a run's marked pairs of the node, in ascending target order:
// the pair back to node 0 (where it is no ant edge), then the ant edges. In an
// undirected graph the edge back to `from` is passed over where the node has
// another.
int strongest_reinforced(const run_state& state, int noeud, int from) {
    const network& net = state.net();
    const int back =
        net.undirected() && from >= 0 && net.edge_first(noeud + 1) - net.edge_first(noeud) > 1
            ? net.find_edge(noeud, from)
            : -1;
    double bigger = 0.0;
    int index = 0;
    if (state.to_start_marked(noeud) && state.to_start_level(noeud) > bigger) {
        bigger = state.to_start_level(noeud);
    }
    const double* levels = state.levels();
    for (int s = net.edge_first(noeud); s < net.edge_first(noeud + 1); ++s) {
        if (s != back && levels[s] > bigger && state.edge_marked(s)) {
            bigger = levels[s];
            index = net.edge_targets()[s];
        }
    }
    return index;
}

// The scout ant's walk from node 0, as the report reads it.
template <class Walk>
best_path scout(int num, int food, const Walk& walk_from_start) {
    best_path result;
    const ant_handle eclaireuse{create_fourmi(num)};
    if (eclaireuse == nullptr) {
        return result;
    }
    walk_from_start(eclaireuse.get());
    const stack* path = eclaireuse->path;
    // The walk found a path when it ended on the food node.
    result.found = !stack_is_empty(*path) && path->data[path->top] == food;
    if (result.found) {
        result.nodes.assign(path->data,
                            path->data + path->top + 1);  // may throw: the ant is released
        result.cost = eclaireuse->distance;
    }
    return result;
}

}  // namespace

void shortest_path(graph g, frmi f, int noeud) {
    if (g == nullptr || f == nullptr || !valid_node(g, noeud)) {
        return;
    }
    trace(
        f, noeud, g->nourriture, [g](int v, int) { return strongest_reinforced(g, v); },
        [g](int from, int to) { return g->edges->data[from][to]; });
}

best_path find_best_path(graph g) {
    if (g == nullptr) {
        return {};
    }
    return scout(g->num, g->nourriture, [g](frmi f) { shortest_path(g, f, 0); });
}

best_path find_best_path(const run_state& state) {
    const network& net = state.net();
    if (!net.valid(0)) {
        return {};
    }
    return scout(net.num(), net.food(), [&](frmi f) {
        trace(
            f, 0, net.food(), [&](int v, int from) { return strongest_reinforced(state, v, from); },
            [&](int from, int to) { return net.length(from, to); });
    });
}

std::string node_label(const network* names, int v) {
    return names != nullptr && names->named() ? names->name(v) : std::to_string(v);
}

std::string cost_text(const best_path& path, const network* net) {
    if (net == nullptr || net->rule() != edge_rule::positive) {
        return std::to_string(path.cost);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", path_length(*net, path.nodes));
    return text;
}

void print_best_path(const best_path& path, const network* names) {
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

bool write_best_path(const best_path& path, const char* filename, const network* names) {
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

bool export_shortest_path(graph g1, const char* filename) {
    const best_path path = find_best_path(g1);
    print_best_path(path);
    return write_best_path(path, filename);
}

}  // namespace colony
