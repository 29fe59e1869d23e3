// The colony on the network's lists must choose and walk exactly as the
// row-scan rule does on the record's matrices, and the matrix printer must
// print exactly what printf does.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "colony/choice.h"
#include "graphe/graphe.h"
#include "support.h"

namespace colony {
namespace {

const double kInf = std::numeric_limits<double>::infinity();

// Lengths and pheromone levels drawn from the awkward values as well as at random.
double awkward(std::mt19937_64& rng, const std::vector<double>& pool, double low) {
    if (rng() % 3 == 0) {
        return std::uniform_real_distribution<double>(low, 30.0)(rng);
    }
    return pool[rng() % pool.size()];
}

// A graph of up to 12 nodes. With `awkward_values`, the lengths and the
// pheromone levels take NaN, infinite and negative values too. Those send most
// walks back to node 0 until the step cap (a NaN attractiveness, or the infinite
// level a zero total deposits), so whole colony runs use the others.
fixture::graph_handle random_graph(std::mt19937_64& rng, bool awkward_values) {
    static const std::vector<double> all_lengths = {
        0.0, 0.0, 0.0, 0.5, -0.9, 1.0, 2.0, 3.7, -1.0, -2.5, kInf, -kInf, std::nan(""), 1e300, 7.0};
    static const std::vector<double> tame_lengths = {0.0, 0.0, 0.0,  0.5,   1.0,
                                                     2.0, 3.7, kInf, 1e300, 7.0};
    static const std::vector<double> levels = {1.0,  1.0,          0.5,  0.0,  -0.0, 1e308,
                                               kInf, std::nan(""), -1.0, 0.25, 3.0};
    const int num = 1 + static_cast<int>(rng() % 12);
    fixture::graph_handle gr{create_graph(num, 0, static_cast<int>(rng() % (num + 1)))};
    for (int r = 0; r < num; ++r) {
        for (int c = 0; c < num; ++c) {
            gr->edges->data[r][c] =
                awkward_values ? awkward(rng, all_lengths, -3.0) : awkward(rng, tame_lengths, 0.0);
            if (awkward_values) {
                gr->pheromone->data[r][c] = awkward(rng, levels, -3.0);
            }
        }
    }
    return gr;
}

bool same_bits(const matrix& a, const matrix& b) {
    for (int r = 0; r < a.rows; ++r) {
        if (std::memcmp(a.data[r], b.data[r], sizeof(double) * static_cast<std::size_t>(a.cols)) !=
            0) {
            return false;
        }
    }
    return true;
}

// A run state on the record's network with the record's pheromone.
run_state state_of(const network& net, graph g) {
    run_state state(net, 1);
    for (int v = 0; v < net.num(); ++v) {
        for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
            state.levels()[s] = g->pheromone->data[v][net.edge_targets()[s]];
        }
    }
    return state;
}

TEST(FastPath, ChoosesExactlyAsTheRowScanRule) {
    std::mt19937_64 rng(20261222);
    for (int trial = 0; trial < 3000; ++trial) {
        fixture::graph_handle gr = random_graph(rng, true);
        const network net = network_from_graph(gr);
        const run_state state = state_of(net, gr);
        const double* level = state.levels();
        const double* inv = net.edge_inv_lengths();
        for (int noeud = 0; noeud < gr->num; ++noeud) {
            // The boundary draws, the cumulative values themselves and their
            // neighbours, and draws at random.
            std::vector<double> draws = {0.0, 1.0, 0.9999999995343387, 4.656612875245797e-10};
            double cumul = 0.0;
            for (int k = net.edge_first(noeud); k < net.edge_first(noeud + 1); ++k) {
                cumul += inv[k];
                draws.push_back(std::fmod(std::fabs(cumul), 1.0));
            }
            // The roulette's own cumulative values: the draws that fall on a
            // boundary, where deciding by the running sums would be wrong.
            double sum = 0.0;
            for (int k = net.edge_first(noeud); k < net.edge_first(noeud + 1); ++k) {
                sum = sum + inv[k] * level[k];
            }
            double wheel = 0.0;
            for (int k = net.edge_first(noeud); k < net.edge_first(noeud + 1); ++k) {
                wheel = wheel + (inv[k] * level[k]) / sum;
                if (wheel >= 0.0 && wheel <= 1.0) {
                    draws.push_back(wheel);
                }
            }
            for (int i = 0; i < 8; ++i) {
                draws.push_back(draw_value(static_cast<int>(rng() % 2147483648ULL)));
            }
            for (double draw : draws) {
                for (double d : {draw, std::nextafter(draw, 0.0), std::nextafter(draw, 1.0)}) {
                    ASSERT_EQ(network_choice_for_draw(state, noeud, d),
                              path_choice_for_draw(gr, noeud, d))
                        << "trial " << trial << " node " << noeud << " draw " << d;
                }
            }
        }
    }
}

// The colony as the row-scan rule runs it on the record, step by step: the
// oracle the lists are held to. Each ant walks from node 0 with
// path_choice_from until the food, a node from which the food cannot be
// reached, its own node again, max_walk_steps steps or a total beyond the int
// range; a successful walk updates its pairs last step first.
int row_scan_colony(graph g, int ants, double rho, long long* steps) {
    std::vector<char> reaches(static_cast<std::size_t>(g->num), 0);
    if (g->nourriture >= 0 && g->nourriture < g->num) {
        reaches[static_cast<std::size_t>(g->nourriture)] = 1;
        for (bool grew = true; grew;) {
            grew = false;
            for (int from = 0; from < g->num; ++from) {
                for (int to = 0; to < g->num && reaches[from] == 0; ++to) {
                    if (reaches[to] != 0 && has_edge(g, from, to) != 0) {
                        reaches[from] = 1;
                        grew = true;
                    }
                }
            }
        }
    }
    if (g->reinforced.empty()) {
        g->reinforced.assign(static_cast<std::size_t>(g->num) * g->num, false);
    }
    if (ants <= 0 || g->nourriture == 0) {
        return 0;
    }
    if (reaches[0] == 0) {
        return ants;
    }
    int lost = 0;
    for (int i = 0; i < ants; ++i) {
        std::vector<int> path{0};
        int distance = 0;
        bool reached = false;
        for (int noeud = 0;;) {
            if (noeud == g->nourriture) {
                reached = true;
                break;
            }
            if (reaches[noeud] == 0 || path.size() > static_cast<std::size_t>(max_walk_steps)) {
                break;
            }
            const int next = path_choice_from(g, noeud, program_random());
            if (next == noeud) {
                break;
            }
            const double total = static_cast<double>(distance) + g->edges->data[noeud][next];
            if (!fits_int(total)) {
                break;
            }
            distance = static_cast<int>(total);
            path.push_back(next);
            noeud = next;
        }
        *steps += static_cast<long long>(path.size()) - 1;
        if (!reached) {
            ++lost;
            continue;
        }
        const double deposit = 1.0 / static_cast<double>(distance);
        for (std::size_t k = path.size() - 1; k > 0; --k) {
            double& level = g->pheromone->data[path[k - 1]][path[k]];
            level = ((1.0 - rho) * level) + deposit;
            g->reinforced[static_cast<std::size_t>(path[k - 1]) * g->num + path[k]] = true;
        }
    }
    return lost;
}

// Whole colony runs from the same seed: the same lost ants, the same pheromone
// bits and marks, and the generator left in the same state (as many draws).
TEST(FastPath, ColonyRunsAreIdenticalToTheBit) {
    std::mt19937_64 rng(7);
    long long all_steps = 0;
    long long reached = 0;
    for (int trial = 0; trial < 500; ++trial) {
        fixture::graph_handle a = random_graph(rng, false);
        fixture::graph_handle b{create_graph(a->num, 0, a->nourriture)};
        for (int r = 0; r < a->num; ++r) {
            for (int c = 0; c < a->num; ++c) {
                b->edges->data[r][c] = a->edges->data[r][c];
                b->pheromone->data[r][c] = a->pheromone->data[r][c];
            }
        }
        const unsigned seed = static_cast<unsigned>(rng());
        program_random().seed(seed);
        const int lost_a = launch_colonization(a, 200, 0.3);
        const int next_a = program_random()();
        program_random().seed(seed);
        long long steps = 0;
        const int lost_b = row_scan_colony(b, 200, 0.3, &steps);
        const int next_b = program_random()();
        EXPECT_EQ(lost_a, lost_b) << trial;
        EXPECT_EQ(next_a, next_b) << trial;
        EXPECT_TRUE(same_bits(*a->pheromone, *b->pheromone)) << trial;
        EXPECT_EQ(a->reinforced, b->reinforced) << trial;
        all_steps += steps;
        reached += 200 - lost_a;
    }
    // The runs must have walked and reinforced for the comparison to mean anything.
    EXPECT_GT(all_steps, 100000);
    EXPECT_GT(reached, 10000);
}

TEST(FastPath, MatrixPrintMatchesPrintfOnRandomBitPatterns) {
    std::mt19937_64 rng(99);
    const int cols = 20000;
    fixture::matrix_handle m{matrix_create(1, cols, 0.0)};
    ASSERT_NE(m, nullptr);
    std::string expected = "0 | ";
    for (int c = 0; c < cols; ++c) {
        double v = 0.0;
        switch (c % 4) {
            case 0:
                v = std::bit_cast<double>(rng());
                break;  // any bit pattern, NaNs included
            case 1:
                v = std::ldexp(static_cast<double>(rng() % 4096), -3);
                break;  // exact ties
            case 2:
                v = static_cast<double>(static_cast<std::int64_t>(rng() % 200000) - 100000) /
                    1000.0;
                break;
            default:
                v = std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
                break;
        }
        m->data[0][c] = v;
        char cell[400];
        std::snprintf(cell, sizeof cell, "%0.2lf ", v);
        expected += cell;
    }
    expected += "\n";
    const std::string out = fixture::capture_stdout([&] { matrix_print(*m); });
    const std::size_t body = out.find("0 | ");
    ASSERT_NE(body, std::string::npos);
    EXPECT_TRUE(out.substr(body) == expected);
}

}  // namespace
}  // namespace colony
