// The statistics of a study's table: means, the bootstrap's intervals and
// the rank tests (Wilcoxon's signed ranks, Holm's adjustment, Friedman's
// test and Nemenyi's critical difference), each checked against hand-worked
// or published figures.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "answers/answers.h"

namespace colony {

// The values' mean; NaN for none. (Their median is the answers layer's
// median_of, the one every median of the program comes from.)
double mean_of(const std::vector<double>& values);

// The generator of the study's own resamples and permutations, so that
// every figure is the same on every machine: splitmix64.
class resampler {
  public:
    std::size_t below(std::size_t n) {
        state_ += 0x9e3779b97f4a7c15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return static_cast<std::size_t>(z % n);  // n is small: the bias is below 2^-40
    }

  private:
    std::uint64_t state_ = 1;
};

// A statistic and its 95 % percentile bootstrap interval (1000 resamples).
struct estimate {
    double value = std::numeric_limits<double>::quiet_NaN();
    double low = std::numeric_limits<double>::quiet_NaN();
    double high = std::numeric_limits<double>::quiet_NaN();
};
// The mean and the median of the values, each with its bootstrap interval,
// from the same resamples, drawn by a generator of the study's own, so that
// the table is the same on every machine.
std::pair<estimate, estimate> bootstrap(std::vector<double> values);

// The Wilcoxon signed-rank test of two configurations' gaps by seed, on the
// seeds both have: the differences that are not 0 ranked by their size (ties
// at their mean rank; the differences of 0 are set aside, as Wilcoxon did)
// and W+ the sum of the positive ones' ranks. The two-sided p is exact up to
// `exact_pairs_at_most` differences: W+'s distribution over every sign of
// the ranks as they are (with ties, the exact distribution given their
// mid-ranks). Beyond, it is the normal approximation with the continuity
// and the ties' corrections, and z is given. p is 1 where every pair is
// equal, and none where the variance is 0.
inline constexpr long long exact_pairs_at_most = 50;
struct signed_rank_test {
    long long pairs = 0;
    long long nonzero = 0;
    double w = 0.0;
    bool exact = false;
    std::optional<double> z;
    std::optional<double> p;
};
signed_rank_test signed_rank(const std::map<unsigned, double>& a,
                             const std::map<unsigned, double>& b);

// Holm's step-down adjustment of p-values for their number of comparisons,
// each in its given place: the i-th smallest times (m - i + 1), never below
// the one before it, at most 1.
std::vector<double> holm_adjusted(const std::vector<double>& p);

// Friedman's test of k treatments over n blocks (`table`: n rows of k
// values, lower is better): the values ranked within each block (1 the
// lowest, ties at their mean rank) and the statistic with the ties'
// correction. Its p is exact where the arrangements of the blocks' ranks
// (the first block held, as relabelling the treatments gives the rest) are
// at most `friedman_exact_arrangements`: the share of them whose statistic
// is as large or larger. Below `friedman_permuted_below` blocks it is a
// permutation p, (1 + as large) / (1 + draws), of `friedman_draws` draws by
// the study's generator; beyond, chi-squared's with k - 1 degrees of
// freedom, which is always given too. Where every block ties every
// treatment, the statistic is 0 and p is 1; with fewer than 2 treatments
// or no block, there is no test.
inline constexpr double friedman_exact_arrangements = 2e6;
inline constexpr long long friedman_permuted_below = 30;
inline constexpr long long friedman_draws = 20000;
enum class p_kind { exact, permutation, asymptotic };
const char* p_kind_name(p_kind kind);  // "exact", "permutation", "asymptotic"
struct friedman_test {
    long long blocks = 0;
    int treatments = 0;
    std::vector<double> mean_ranks;  // by treatment
    std::optional<double> statistic;
    std::optional<double> p;
    p_kind kind = p_kind::asymptotic;
    long long draws = 0;                 // of a permutation p
    std::optional<double> asymptotic_p;  // chi-squared's
};
friedman_test friedman(const std::vector<std::vector<double>>& table);

// The studentized range's quantile at `level` for k means and infinite
// degrees of freedom (k >= 2): q with P(range / sigma <= q) = level.
double studentized_range_quantile(int k, double level);

// Nemenyi's critical difference of mean ranks at the 5 % level for k
// treatments over n blocks: q_0.05 / sqrt(2) * sqrt(k (k + 1) / (6 n)). Two
// treatments whose mean ranks differ by less are not told apart.
double critical_difference(int k, long long blocks);

// The groups a critical-difference picture joins by a bar: for mean ranks
// in ascending order, each longest run [first, last] (places in that order)
// whose ranks span less than `difference`, of two or more, and not within
// another.
std::vector<std::pair<int, int>> untold_groups(const std::vector<double>& ascending_ranks,
                                               double difference);

}  // namespace colony
