// A study's statistics against figures worked by hand: medians, the
// bootstrap's intervals where every resample agrees, the signed-rank
// test's W+ and exact or approximate p, Holm's adjustment, Friedman's test
// and Nemenyi's critical difference.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "internal/statistics.h"

namespace colony {
namespace {

TEST(Statistics, Medians) {
    EXPECT_EQ(median_of({3, 1, 2}), 2.0);
    EXPECT_EQ(median_of({4, 1, 3, 2}), 2.5);
    EXPECT_EQ(median_of({1e308, 1e308}), 1e308);  // the mid-point does not overflow
    EXPECT_TRUE(std::isnan(median_of({})));
    EXPECT_EQ(mean_of({0, 0, 10, 20}), 7.5);
}

TEST(Statistics, TheBootstrapOfEqualValuesIsThemAlone) {
    const auto [mean, median] = bootstrap({10, 10, 10, 10});
    EXPECT_EQ(mean.value, 10.0);
    EXPECT_EQ(mean.low, 10.0);
    EXPECT_EQ(mean.high, 10.0);
    EXPECT_EQ(median.value, 10.0);
    EXPECT_EQ(median.low, 10.0);
    EXPECT_EQ(median.high, 10.0);
    // Two values: every resample's mean and median lie between them.
    const auto [two_mean, two_median] = bootstrap({0, 20});
    EXPECT_EQ(two_mean.value, 10.0);
    EXPECT_GE(two_mean.low, 0.0);
    EXPECT_LE(two_mean.high, 20.0);
    EXPECT_EQ(two_median.value, 10.0);
    EXPECT_EQ(two_median.low, 0.0);  // resamples of {0, 0} among the 1000
    EXPECT_EQ(two_median.high, 20.0);
    EXPECT_TRUE(std::isnan(bootstrap({}).first.value));
}

// Differences by seed as the two maps signed_rank pairs: a gains d, b 0.
signed_rank_test of_differences(const std::vector<double>& d) {
    std::map<unsigned, double> a;
    std::map<unsigned, double> b;
    for (std::size_t k = 0; k < d.size(); ++k) {
        a[static_cast<unsigned>(k)] = d[k];
        b[static_cast<unsigned>(k)] = 0.0;
    }
    return signed_rank(a, b);
}

TEST(Statistics, SignedRankExactByHand) {
    // Five seeds, a ahead of b by 1 .. 5: W+ = 15, the most of the 32 signs,
    // so the two-sided p is 2 / 32 (the normal approximation said 0.0431).
    const std::map<unsigned, double> a = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 9}};
    const std::map<unsigned, double> b = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 0}};
    const signed_rank_test t = signed_rank(a, b);
    EXPECT_EQ(t.pairs, 5);  // seeds 6 and 7 are in one alone
    EXPECT_EQ(t.nonzero, 5);
    EXPECT_EQ(t.w, 15.0);
    EXPECT_TRUE(t.exact);
    EXPECT_FALSE(t.z);
    EXPECT_EQ(t.p, 0.0625);
    // W+ and p counted over every sign (2^n sums listed by hand, or by a
    // loop over them outside the program): the tables' n = 10, W+ = 8, the
    // 5 % critical value, is 50 / 1024; with ties, the mid-ranks as they are.
    const struct {
        std::vector<double> d;
        double w;
        double p;
    } cases[] = {
        {{-1, -2, 3, -4, -5, 6, 7, 8, 9, 10}, 43.0, 0.130859375},
        {{1, -2, 3, 4, -5, -6, -7, -8, -9, -10}, 8.0, 0.048828125},
        {{1.5, -2, 3, 4, -5, 6, 7, 8}, 29.0, 0.1484375},
        {{1, -1, 2, 3, 3, -4}, 13.5, 0.65625},
        {{0.5, -0.25, 0.75, 1, -1, 2, 2, 2, -3, 4}, 40.5, 0.208984375},
        {{0, 0, 2, -1}, 2.0, 1.0},  // the zeros set aside: W+ 2 of 0 .. 3
    };
    for (const auto& c : cases) {
        const signed_rank_test t = of_differences(c.d);
        EXPECT_EQ(t.w, c.w);
        EXPECT_TRUE(t.exact);
        ASSERT_TRUE(t.p);
        EXPECT_NEAR(*t.p, c.p, 1e-15) << c.w;
    }
    // Equal on every seed: no difference, p = 1.
    const signed_rank_test equal = signed_rank({{1, 3}}, {{1, 3}});
    EXPECT_EQ(equal.nonzero, 0);
    EXPECT_EQ(equal.p, 1.0);
}

TEST(Statistics, SignedRankBeyondFiftyPairsIsNormalWithBothCorrections) {
    // 60 differences of sizes 1, 1, 2, 2, 3, 3, ... (30 ties of two), every
    // third negative: W+ = 1200 of a mean 915, the variance 60 * 61 * 121 /
    // 24 - 30 * 6 / 48 = 18448.75, z = (1200 - 915 - 0.5) / sqrt(18448.75).
    std::vector<double> d;
    for (int k = 1; k <= 60; ++k) {
        d.push_back((k % 3 == 0 ? -1.0 : 1.0) * ((k + 1) / 2));
    }
    const signed_rank_test t = of_differences(d);
    EXPECT_FALSE(t.exact);
    EXPECT_EQ(t.w, 1200.0);
    ASSERT_TRUE(t.z && t.p);
    EXPECT_NEAR(*t.z, 284.5 / std::sqrt(18448.75), 1e-12);
    EXPECT_NEAR(*t.p, 0.03620755273298141, 1e-12);
}

TEST(Statistics, HolmAdjustsEachInItsPlace) {
    // Sorted 0.005, 0.01, 0.03, 0.04 times 4, 3, 2, 1: 0.02, 0.03, 0.06, and
    // 0.04 raised to the 0.06 before it.
    const std::vector<double> adjusted = holm_adjusted({0.03, 0.04, 0.005, 0.01});
    const std::vector<double> expected = {0.06, 0.06, 0.02, 0.03};
    ASSERT_EQ(adjusted.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(adjusted[k], expected[k], 1e-15);
    }
    EXPECT_EQ(holm_adjusted({0.5, 0.7}), (std::vector<double>{1.0, 1.0}));
    EXPECT_TRUE(holm_adjusted({}).empty());
}

TEST(Statistics, FriedmanAsScipyComputesIt) {
    // scipy.stats.friedmanchisquare's statistic (ties corrected) and p on
    // three tables, the blocks as rows; the first by hand: ranks 1 2 3, 1 3 2,
    // 1 2 3, 2 1 3 sum to 5, 8, 11, so 12 / 48 * 210 - 48 = 4.5, p = e^-2.25.
    const struct {
        std::vector<std::vector<double>> table;
        std::vector<double> mean_ranks;
        double statistic;
        double p;
    } cases[] = {
        {{{1.0, 2.5, 3.1}, {0.5, 2.0, 1.0}, {2.0, 3.0, 4.0}, {1.5, 1.2, 3.3}},
         {1.25, 2.0, 2.75},
         4.5,
         0.10539922456186433},
        {{{0, 0, 1.2, 3}, {0, 0.5, 0.5, 2}, {1, 0, 2, 2}, {0, 0, 0, 1}, {0.3, 0.1, 0.2, 0.9}},
         {1.9, 1.6, 2.6, 3.9},
         10.953488372093025,
         0.011980058627530335},
        {{{2.1, 3.4, 1.0, 5.5, 4.0},
          {1.0, 1.0, 1.0, 2.0, 3.0},
          {0.0, 2.2, 1.1, 3.3, 4.4},
          {5.0, 4.0, 3.0, 2.0, 1.0},
          {1.5, 2.5, 0.5, 3.5, 3.5},
          {0.2, 0.4, 0.1, 0.8, 0.6}},
         {7.0 / 3, 3.0, 5.0 / 3, 49.0 / 12, 47.0 / 12},
         10.608695652173918,
         0.03133222057434705},
    };
    for (const auto& c : cases) {
        const friedman_test t = friedman(c.table);
        EXPECT_EQ(t.blocks, static_cast<long long>(c.table.size()));
        ASSERT_EQ(t.mean_ranks.size(), c.mean_ranks.size());
        for (std::size_t j = 0; j < c.mean_ranks.size(); ++j) {
            EXPECT_NEAR(t.mean_ranks[j], c.mean_ranks[j], 1e-12);
        }
        ASSERT_TRUE(t.statistic && t.asymptotic_p);
        EXPECT_NEAR(*t.statistic, c.statistic, 1e-9);
        EXPECT_NEAR(*t.asymptotic_p, c.p, 1e-9);
    }
    const friedman_test tied = friedman({{1, 1, 1}, {2, 2, 2}});
    EXPECT_EQ(tied.statistic, 0.0);
    EXPECT_EQ(tied.p, 1.0);
    EXPECT_FALSE(friedman({{1}, {2}}).p);
    EXPECT_FALSE(friedman({}).p);
}

// At a few seeds chi-squared's p is far off: the p is exact where the
// arrangements can be counted, by permutations where they cannot, and
// chi-squared's only from 30 seeds. The exact figures by enumerating every
// arrangement of every block (Python's itertools), the first also in the
// published tables (k = 3, n = 4: P(chi2 >= 4.5) = 0.125).
TEST(Statistics, FriedmansPIsExactOrPermutedAtFewSeeds) {
    const struct {
        std::vector<std::vector<double>> table;
        p_kind kind;
        double p;
        double within;
    } cases[] = {
        {{{1.0, 2.5, 3.1}, {0.5, 2.0, 1.0}, {2.0, 3.0, 4.0}, {1.5, 1.2, 3.3}},
         p_kind::exact,
         0.125,
         1e-12},
        {{{0, 0, 1.2, 3}, {0, 0.5, 0.5, 2}, {1, 0, 2, 2}, {0, 0, 0, 1}, {0.3, 0.1, 0.2, 0.9}},
         p_kind::exact,
         528.0 / 165888,
         1e-12},
        // Two treatments are the sign test: one ahead at all 5 seeds is
        // 2 / 32, where chi-squared says 0.025.
        {std::vector<std::vector<double>>(5, {1.0, 2.0}), p_kind::exact, 0.0625, 1e-12},
        // 18 of 25 one way: the two-sided sign test's 0.0432853, within four
        // standard errors of 20,000 draws.
        {[] {
             std::vector<std::vector<double>> t(25, {1.0, 2.0});
             for (int b = 18; b < 25; ++b) {
                 t[static_cast<std::size_t>(b)] = {2.0, 1.0};
             }
             return t;
         }(),
         p_kind::permutation, 0.043285250663757324, 4 * 0.00144},
        // Eight treatments in the same order at 3 seeds: no draw is as far,
        // and the permutation p is its floor, 1 / 20,001.
        {std::vector<std::vector<double>>(3, {1, 2, 3, 4, 5, 6, 7, 8}), p_kind::permutation,
         1.0 / 20001, 1e-15},
    };
    for (const auto& c : cases) {
        const friedman_test t = friedman(c.table);
        ASSERT_TRUE(t.p && t.asymptotic_p);
        EXPECT_EQ(t.kind, c.kind) << p_kind_name(t.kind);
        EXPECT_NEAR(*t.p, c.p, c.within);
        EXPECT_EQ(t.draws, c.kind == p_kind::permutation ? friedman_draws : 0);
    }
    EXPECT_NEAR(*friedman(cases[2].table).asymptotic_p, 0.025347318677468, 1e-12);
    // From 30 seeds, chi-squared's.
    const friedman_test many = friedman(std::vector<std::vector<double>>(30, {1.0, 2.0, 3.0}));
    EXPECT_EQ(many.kind, p_kind::asymptotic);
    EXPECT_EQ(many.p, many.asymptotic_p);
}

TEST(Statistics, NemenyisCriticalDifferenceAsDemsarTabulates) {
    // The studentized range's 5 % points for infinite degrees of freedom, as
    // the tables give them to three places (Harter 1960), up to the 20 means
    // a large study compares; Demsar's (2006) q_0.05 are these over sqrt(2).
    const std::pair<int, double> tabled[] = {{2, 2.772},  {3, 3.314}, {4, 3.633}, {5, 3.858},
                                             {6, 4.030},  {7, 4.170}, {8, 4.286}, {9, 4.387},
                                             {10, 4.474}, {20, 5.012}};
    for (const auto& [k, q] : tabled) {
        EXPECT_NEAR(studentized_range_quantile(k, 0.95), q, 6e-4) << k;
    }
    // His example: 4 classifiers on 14 data sets, CD = 2.569 sqrt(20 / 84) = 1.25.
    EXPECT_NEAR(critical_difference(4, 14), 1.25, 5e-3);
    // Ranks 1.2, 1.9, 2.6, 3.9, 4.0 and a difference of 1.0: 1.2 .. 1.9 and
    // 1.9 .. 2.6 are each a group; 2.6 .. 3.9 is not; 3.9 .. 4.0 is.
    EXPECT_EQ(untold_groups({1.2, 1.9, 2.6, 3.9, 4.0}, 1.0),
              (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {3, 4}}));
    EXPECT_EQ(untold_groups({1, 2, 3}, 5.0), (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_TRUE(untold_groups({1, 3}, 1.0).empty());
}

}  // namespace
}  // namespace colony
