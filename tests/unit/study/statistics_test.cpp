// A study's statistics against figures worked by hand: medians, the
// bootstrap's intervals where every resample agrees, and the signed-rank
// test's W+, z and p.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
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

TEST(Statistics, SignedRankByHand) {
    // Five seeds, a ahead of b by 1, 2, 3, 4, 5: W+ = 15, z = (15 - 7.5) /
    // sqrt(5 * 6 * 11 / 24) = 2.0226, and the normal's two-sided p 0.0431.
    const std::map<unsigned, double> a = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 9}};
    const std::map<unsigned, double> b = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 0}};
    const signed_rank_test t = signed_rank(a, b);
    EXPECT_EQ(t.pairs, 5);  // seeds 6 and 7 are in one alone
    EXPECT_EQ(t.nonzero, 5);
    EXPECT_EQ(t.w, 15.0);
    ASSERT_TRUE(t.z && t.p);
    EXPECT_NEAR(*t.z, 7.5 / std::sqrt(13.75), 1e-12);
    EXPECT_NEAR(*t.p, 0.0431, 5e-5);
    // Ties at their mean rank: |d| = 1, 1, 2 gives ranks 1.5, 1.5, 3; the
    // variance loses (2^3 - 2) / 48.
    const signed_rank_test tied = signed_rank({{1, 1}, {2, 0}, {3, 2}}, {{1, 0}, {2, 1}, {3, 0}});
    EXPECT_EQ(tied.w, 4.5);
    EXPECT_NEAR(*tied.z, (4.5 - 3.0) / std::sqrt(3.5 - 6.0 / 48), 1e-12);
    // Equal on every seed: no difference, p = 1.
    const signed_rank_test equal = signed_rank({{1, 3}}, {{1, 3}});
    EXPECT_EQ(equal.nonzero, 0);
    EXPECT_FALSE(equal.z);
    EXPECT_EQ(equal.p, 1.0);
}

}  // namespace
}  // namespace colony
