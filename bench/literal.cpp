// The yardstick of the whole-run benchmarks: the program's classic run
// written out step by step with nothing made faster. Dense matrices of
// malloc'ed rows, fgets and sscanf, a roulette over the whole row with rand(),
// recursive walks, one printf per printed cell. It reads graphe.csv and asks
// its two questions like the program, and draws nothing, so that it is timed
// against `colony --no-draw`. Not installed, not tested: a benchmark only.
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// A square table indexed data[from][to], each row its own allocation, so a cell costs two pointer
// hops.
struct matrix {
    int rows;
    int cols;
    double** data;
};

matrix* matrix_new(int n, double value) {
    auto* m = static_cast<matrix*>(std::malloc(sizeof(matrix)));
    m->data = static_cast<double**>(std::malloc(sizeof(double*) * static_cast<std::size_t>(n)));
    for (int r = 0; r < n; ++r) {
        m->data[r] =
            static_cast<double*>(std::malloc(sizeof(double) * static_cast<std::size_t>(n)));
        for (int c = 0; c < n; ++c) {
            m->data[r][c] = value;
        }
    }
    m->rows = m->cols = n;
    return m;
}

void matrix_print(const matrix& m) {
    std::printf("    ");
    for (int i = 0; i < m.cols; ++i) {
        std::printf("%d    ", i);
    }
    std::printf("\n    - - - - -\n");
    for (int r = 0; r < m.rows; ++r) {
        std::printf("%d | ", r);
        for (int c = 0; c < m.cols; ++c) {
            std::printf("%0.2lf ", m.data[r][c]);
        }
        std::printf("\n");
    }
}

// Both matrices are num by num and share their indexing: edges holds lengths, 0.0 for no edge, and
// pheromone holds the level of the same pair.
struct graph {
    int num;
    matrix* edges;
    matrix* pheromone;
    int food;
};

// Nonzero means an edge. The length is truncated, so 2.7 gives 2 and 0.5 gives 0, no edge. The
// bounds keep the cast within int, where it would otherwise be undefined; a length outside them,
// or NaN, counts as 1.
int has_edge(const graph& g, int from, int to) {
    const double length = g.edges->data[from][to];
    return length > -2147483649.0 && length < 2147483648.0 ? static_cast<int>(length) : 1;
}

graph read(const char* name) {
    graph g{1, nullptr, nullptr, 0};
    std::FILE* in = std::fopen(name, "r");
    char buffer[100];
    bool first = true;
    while (in != nullptr && std::fgets(buffer, sizeof buffer, in) != nullptr) {
        if (first) {
            int anthill = 0;
            std::sscanf(buffer, "%d %d %d", &g.num, &anthill, &g.food);
            g.edges = matrix_new(g.num, 0.0);
            g.pheromone = matrix_new(g.num, 1.0);
            first = false;
            continue;
        }
        int from = 0;
        int to = 0;
        double length = 0.0;
        std::sscanf(buffer, "%d %d %lf", &from, &to, &length);
        // The first usable length of a pair stays: after "0 3 5" a line "0 3 7" changes nothing,
        // but after "0 3 0.5" it is stored, as 0.5 truncates to 0.
        if (has_edge(g, from, to) == 0) {
            g.edges->data[from][to] = length;
        }
    }
    if (in != nullptr) {
        std::fclose(in);
    }
    return g;
}

// Roulette in two passes: the first sums pheromone / length over the edges, the second turns each
// share into a running total. Returning noeud itself tells walk there is no way on.
int choose(const graph& g, int noeud) {
    const int n = g.num;
    double* tab = static_cast<double*>(std::malloc(sizeof(double) * static_cast<std::size_t>(n)));
    double* cumul = static_cast<double*>(std::malloc(sizeof(double) * static_cast<std::size_t>(n)));
    double sum = 0.0;
    for (int r = 0; r < n; ++r) {
        tab[r] = cumul[r] = 0.0;
        // This test also keeps a length of 0.0 out of the division.
        if (has_edge(g, noeud, r) != 0) {
            sum = sum + (1.0 / g.edges->data[noeud][r]) * g.pheromone->data[noeud][r];
        }
    }
    int next = 0;
    if (sum == 0.0) {
        next = noeud;
    } else {
        for (int i = 0; i < n; ++i) {
            if (has_edge(g, noeud, i) != 0) {
                tab[i] = ((1.0 / g.edges->data[noeud][i]) * g.pheromone->data[noeud][i]) / sum;
            }
        }
        double running = 0.0;
        for (int x = 0; x < n; ++x) {
            running = running + tab[x];
            cumul[x] = running;
        }
        const double draw = std::rand() / 2147483647.0;
        // Node 0 stands if rounding leaves the last total below the draw. With lengths 1 and 3 at
        // level 1.0 the shares are 0.75 and 0.25, so a draw of 0.8 takes the second edge.
        next = 0;
        for (int z = 0; z < n; ++z) {
            if (cumul[z] >= draw) {
                next = z;
                break;
            }
        }
    }
    std::free(tab);
    std::free(cumul);
    return next;
}

// Returns 1 when the ant is lost; `distance` is its running total.
int walk(graph& g, int noeud, double rho, int& distance, int& deposit) {
    // Reaching the food sets deposit, which the callers test as the recursion unwinds; a lost ant
    // clears it, so none of its edges change.
    if (noeud == g.food) {
        deposit = 1;
        return 0;
    }
    const int next = choose(g, noeud);
    if (next == noeud) {
        deposit = 0;
        return 1;
    }
    // The total is cut to an int at every step: two edges of 2.7 give 2, then 4.
    distance = static_cast<int>(static_cast<double>(distance) + g.edges->data[noeud][next]);
    // The recursion comes before the update because distance is shared by reference: on return it
    // holds the whole walk's length, so each step deposits the same amount, last step first. With
    // rho 0.1, level 1.0 and distance 5, the level becomes 0.9 + 0.2 = 1.1.
    const int lost = walk(g, next, rho, distance, deposit);
    if (deposit != 0) {
        double& level = g.pheromone->data[noeud][next];
        level = ((1.0 - rho) * level) + 1.0 / static_cast<double>(distance);
    }
    return lost;
}

// Follows the strongest pheromone from node to node. Each call writes one entry and uses one ttl,
// so starting ttl at g.num keeps path within its g.num entries, even in a cycle.
void best(const graph& g, int noeud, int& ttl, int* path, int& top) {
    --ttl;
    if (noeud == g.food || ttl == 0) {
        path[++top] = noeud;
        return;
    }
    double bigger = 0.0;
    int index = 0;
    for (int i = 0; i < g.num; ++i) {
        const double level = g.pheromone->data[noeud][i];
        // 1.0 is the level every cell starts with, so it is passed over as unwalked. If no cell
        // qualifies, index stays 0 and the search continues from node 0 until ttl runs out.
        if (level > bigger && level != 1.0) {
            bigger = level;
            index = i;
        }
    }
    path[++top] = noeud;
    best(g, index, ttl, path, top);
}

}  // namespace

int main() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    graph g = read("graphe.csv");
    int ants = 0;
    double rho = 0.0;
    std::printf("number of ants : ");
    if (std::scanf("%d", &ants) != 1) {
        return 1;
    }
    std::printf("rate of evaporation [rate < 1 and rate > 0] : ");
    while (std::scanf("%lf", &rho) == 1 && !(rho > 0.0 && rho < 1.0)) {
        std::printf("[rate < 1 and rate > 0] : ");
    }
    int lost = 0;
    for (int i = 0; i < ants; ++i) {
        // Distance and deposit start afresh for each ant, while the levels in g carry over and
        // steer the later ones.
        int distance = 0;
        int deposit = 0;
        lost += walk(g, 0, rho, distance, deposit);
    }
    std::puts("\n length path matrix ");
    matrix_print(*g.edges);
    std::puts("\npheromone matrix ");
    matrix_print(*g.pheromone);
    std::printf("number of ants lost : %d\n", lost);
    int* path = static_cast<int*>(std::malloc(sizeof(int) * static_cast<std::size_t>(g.num)));
    // Index of the last entry written, so -1 is an empty path.
    int top = -1;
    int ttl = g.num;
    best(g, 0, ttl, path, top);
    std::FILE* out = std::fopen("le_plus_court_chemin.txt", "w");
    std::fprintf(out, "the shortest path is ");
    // The path fills all g.num entries only when ttl was used up: with 5 nodes, a top of 4 lands
    // here.
    if (top == g.num - 1) {
        std::puts("Aucun chemin ne peut \u00eatre d\u00e9fini");
    } else {
        int cost = 0;
        for (int k = top - 1; k >= 0; --k) {
            cost =
                static_cast<int>(static_cast<double>(cost) + g.edges->data[path[k]][path[k + 1]]);
        }
        std::printf("shortest path is ");
        for (int k = 0; k <= top; ++k) {
            std::printf("[%d] ", path[k]);
            std::fprintf(out, "[%d]", path[k]);
        }
        std::printf("\nwith a cost of %d\n\n", cost);
        std::fprintf(out, " with a cost of %d\n", cost);
    }
    std::fclose(out);
    std::free(path);
    return 0;
}
