// The best path: the greedy walk along the strongest reinforced pheromone,
// and its report on the console and in the result file.
#include <cstdio>
#include <limits>

#include "graphe/graphe.h"
#include "graphe/internal.h"
#include "graphe/output_file.h"

namespace colony {

namespace {

const char no_path_message[] = "Aucun chemin ne peut \u00eatre d\u00e9fini";

int saturate_to_int(double v) {
    if (fits_int(v)) {
        return static_cast<int>(v);
    }
    return v < 0.0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

// The column of the highest pheromone entry of those a successful walk updated;
// 0 when none is positive.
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

}  // namespace

void shortest_path(graph g, frmi f, int noeud) {
    if (g == nullptr || f == nullptr || !valid_node(g, noeud)) {
        return;
    }
    stack* path = f->path;
    for (;;) {
        --f->ttl;
        if (noeud == g->nourriture || f->ttl <= 0) {
            stack_push(path, noeud);
            break;
        }
        const int index = strongest_reinforced(g, noeud);
        stack_push(path, noeud);
        noeud = index;
    }
    // The lengths are added from the last move back to the first.
    for (int k = path->top - 1; k >= 0; --k) {
        const double length = g->edges->data[path->data[k]][path->data[k + 1]];
        f->distance = saturate_to_int(static_cast<double>(f->distance) + length);
    }
}

best_path find_best_path(graph g) {
    best_path result;
    frmi eclaireuse = g != nullptr ? create_fourmi(g->num) : nullptr;
    if (eclaireuse == nullptr) {
        return result;
    }
    shortest_path(g, eclaireuse, 0);
    const stack* path = eclaireuse->path;
    // The walk found a path when it ended on the food node.
    result.found = !stack_is_empty(*path) && path->data[path->top] == g->nourriture;
    if (result.found) {
        result.nodes.assign(path->data, path->data + path->top + 1);
        result.cost = eclaireuse->distance;
    }
    destroy_fourmi(eclaireuse);
    return result;
}

void print_best_path(const best_path& path) {
    if (!path.found) {
        std::puts(no_path_message);
        return;
    }
    std::fputs("shortest path is ", stdout);
    for (const int node : path.nodes) {
        std::printf("[%d] ", node);
    }
    std::printf("\nwith a cost of %d\n\n", path.cost);
}

bool write_best_path(const best_path& path, const char* filename) {
    output_file out(filename);
    out.print("the shortest path is ");
    if (path.found) {
        for (const int node : path.nodes) {
            out.print("[%d]", node);
        }
        out.print(" with a cost of %d\n", path.cost);
    }
    return out.close();
}

bool export_shortest_path(graph g1, const char* filename) {
    const best_path path = find_best_path(g1);
    print_best_path(path);
    return write_best_path(path, filename);
}

}  // namespace colony
