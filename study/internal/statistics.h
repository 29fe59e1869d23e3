// The statistics of a study's table: means, the bootstrap's intervals and
// the Wilcoxon signed-rank test, each checked against hand-worked figures.
#pragma once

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
// at their mean rank), W+ the sum of the positive ones' ranks, and the
// two-sided p of the normal approximation with the ties' correction (none
// where the variance is 0; 1 where every pair is equal).
struct signed_rank_test {
    long long pairs = 0;
    long long nonzero = 0;
    double w = 0.0;
    std::optional<double> z;
    std::optional<double> p;
};
signed_rank_test signed_rank(const std::map<unsigned, double>& a,
                             const std::map<unsigned, double>& b);

}  // namespace colony
