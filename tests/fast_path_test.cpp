// The colony's edge lists must choose exactly as the full-row rule does, and
// the matrix printer must print exactly what printf does.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "driver/progress.h"
#include "graphe/graphe.h"
#include "graphe/internal.h"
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
testing::graph_handle random_graph(std::mt19937_64& rng, bool awkward_values) {
    static const std::vector<double> all_lengths = {
        0.0, 0.0, 0.0, 0.5, -0.9, 1.0, 2.0, 3.7, -1.0, -2.5, kInf, -kInf, std::nan(""), 1e300, 7.0};
    static const std::vector<double> tame_lengths = {0.0, 0.0, 0.0,  0.5,   1.0,
                                                     2.0, 3.7, kInf, 1e300, 7.0};
    static const std::vector<double> levels = {1.0,  1.0,          0.5,  0.0,  -0.0, 1e308,
                                               kInf, std::nan(""), -1.0, 0.25, 3.0};
    const int num = 1 + static_cast<int>(rng() % 12);
    testing::graph_handle gr{create_graph(num, 0, static_cast<int>(rng() % (num + 1)))};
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

TEST(FastPath, ChoosesExactlyAsTheFullRowRule) {
    std::mt19937_64 rng(20261222);
    for (int trial = 0; trial < 3000; ++trial) {
        testing::graph_handle gr = random_graph(rng, true);
        const std::vector<char> all(static_cast<std::size_t>(gr->num), 1);
        const edge_list edges = list_edges(gr, all, count_edges(gr, all));
        for (int noeud = 0; noeud < gr->num; ++noeud) {
            // The boundary draws, the cumulative values themselves and their
            // neighbours, and draws at random.
            std::vector<double> draws = {0.0, 1.0, 0.9999999995343387, 4.656612875245797e-10};
            double cumul = 0.0;
            for (int k = edges.first[noeud]; k < edges.first[noeud + 1]; ++k) {
                cumul += edges.inv_length[k];
                draws.push_back(std::fmod(std::fabs(cumul), 1.0));
            }
            // The roulette's own cumulative values: the draws that fall on a
            // boundary, where deciding by the running sums would be wrong.
            double sum = 0.0;
            for (int k = edges.first[noeud]; k < edges.first[noeud + 1]; ++k) {
                sum = sum + edges.inv_length[k] * edges.level[k];
            }
            double wheel = 0.0;
            for (int k = edges.first[noeud]; k < edges.first[noeud + 1]; ++k) {
                wheel = wheel + (edges.inv_length[k] * edges.level[k]) / sum;
                if (wheel >= 0.0 && wheel <= 1.0) {
                    draws.push_back(wheel);
                }
            }
            for (int i = 0; i < 8; ++i) {
                draws.push_back(draw_value(static_cast<int>(rng() % 2147483648ULL)));
            }
            for (double draw : draws) {
                for (double d : {draw, std::nextafter(draw, 0.0), std::nextafter(draw, 1.0)}) {
                    ASSERT_EQ(edge_list_choice_for_draw(gr, edges, noeud, d),
                              path_choice_for_draw(gr, noeud, d))
                        << "trial " << trial << " node " << noeud << " draw " << d;
                }
            }
        }
    }
}

// Whole colony runs from the same seed: the same lost ants, the same pheromone
// bits, and the generator left in the same state (as many draws).
TEST(FastPath, ColonyRunsAreIdenticalToTheBit) {
    std::mt19937_64 rng(7);
    long long all_steps = 0;
    long long reached = 0;
    for (int trial = 0; trial < 500; ++trial) {
        testing::graph_handle a = random_graph(rng, false);
        testing::graph_handle b{create_graph(a->num, 0, a->nourriture)};
        for (int r = 0; r < a->num; ++r) {
            for (int c = 0; c < a->num; ++c) {
                b->edges->data[r][c] = a->edges->data[r][c];
                b->pheromone->data[r][c] = a->pheromone->data[r][c];
            }
        }
        const unsigned seed = static_cast<unsigned>(rng());
        long long steps_a = 0;
        long long steps_b = 0;
        program_random().seed(seed);
        colony_run_options listed;
        listed.rule = choice_rule::edge_list;
        listed.steps = &steps_a;
        const int lost_a = run_colony(a, 200, 0.3, listed);
        const int next_a = program_random()();
        program_random().seed(seed);
        colony_run_options rows;
        rows.rule = choice_rule::full_row;
        rows.steps = &steps_b;
        const int lost_b = run_colony(b, 200, 0.3, rows);
        const int next_b = program_random()();
        EXPECT_EQ(lost_a, lost_b) << trial;
        EXPECT_EQ(steps_a, steps_b) << trial;
        EXPECT_EQ(next_a, next_b) << trial;
        EXPECT_TRUE(same_bits(*a->pheromone, *b->pheromone)) << trial;
        all_steps += steps_a;
        reached += 200 - lost_a;
    }
    // The runs must have walked and reinforced for the comparison to mean anything.
    EXPECT_GT(all_steps, 100000);
    EXPECT_GT(reached, 10000);
}

TEST(FastPath, AutomaticRuleFallsBackToRowsOnlyForHugeLists) {
    EXPECT_EQ(edge_list_budget(10), std::size_t{8} << 20);
    EXPECT_EQ(edge_list_budget(10000), (std::size_t{10000} * 10000 + 10000) * 16 / 16);
    // 2900 nodes: a budget of 2900 * 2901 bytes, exactly 290,100 listed edges.
    ASSERT_EQ(edge_list_bytes(1), 29u);
    EXPECT_TRUE(edge_list_fits(290100, 2900));
    EXPECT_FALSE(edge_list_fits(290101, 2900));
    EXPECT_TRUE(edge_list_fits(0, 1));
}

TEST(MatrixPrint, MatchesPrintfOnRandomBitPatterns) {
    std::mt19937_64 rng(99);
    const int cols = 20000;
    testing::matrix_handle m{matrix_create(1, cols, 0.0)};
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
    const std::string out = testing::capture_stdout([&] { matrix_print(*m); });
    const std::size_t body = out.find("0 | ");
    ASSERT_NE(body, std::string::npos);
    EXPECT_TRUE(out.substr(body) == expected);
}

TEST(Progress, ShownOnlyWhenEnabledAfterASecondAndAtMostTenTimesASecond) {
    using namespace std::chrono_literals;
    const auto t0 = progress_meter::clock::time_point{};
    char* buf = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buf, &size);
    progress_meter off(out, false, t0);
    off.update(5, 10, t0 + 5s);
    off.finish();
    progress_meter on(out, true, t0);
    on.update(1, 10, t0 + 500ms);    // too early
    on.update(5, 10, t0 + 1500ms);   // shown
    on.update(6, 10, t0 + 1550ms);   // too soon after the last one
    on.update(10, 10, t0 + 1700ms);  // shown
    on.finish();
    std::fclose(out);
    EXPECT_EQ(std::string(buf, size),
              "\rants: 5 of 10 (50%)"
              "\rants: 10 of 10 (100%)"
              "\r                      \r");
    std::free(buf);
}

}  // namespace
}  // namespace colony
