// The tests across every configuration at once: Friedman's test (its p
// exact, by permutations or chi-squared's), Nemenyi's critical difference
// (from the studentized range) and the groups a critical-difference
// picture joins.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>

#include "internal/statistics.h"

namespace colony {

namespace {

// The values' ranks, 1 the lowest, ties at their mean rank; `ties` gains
// t^3 - t for every run of t equal values.
std::vector<double> ranks_of(const std::vector<double>& values, double& ties) {
    // Places are sorted, not values, so that each rank can be written back where its value stands:
    // ranks[i] belongs to values[i].
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&values](std::size_t x, std::size_t y) { return values[x] < values[y]; });
    std::vector<double> ranks(values.size());
    for (std::size_t k = 0; k < order.size();) {
        std::size_t end = k;
        while (end < order.size() && values[order[end]] == values[order[k]]) {
            ++end;
        }
        // The run takes the ranks k + 1 to end, whose mean is that of the first and the last. In
        // 5, 7, 7, 9 the sevens have k = 1 and end = 3, so both get (2 + 3) / 2 = 2.5.
        const double rank = (static_cast<double>(k + 1) + static_cast<double>(end)) / 2;
        for (std::size_t j = k; j < end; ++j) {
            ranks[order[j]] = rank;
        }
        const auto t = static_cast<double>(end - k);
        // Added and not set, so that one total runs over all the blocks: a value alone adds 0, a
        // pair 6.
        ties += t * t * t - t;
        k = end;
    }
    return ranks;
}

// The statistic's one part that varies with the arrangements: the sum of the
// treatments' squared rank sums.
double square_sum(const std::vector<double>& sums) {
    double squares = 0.0;
    for (const double sum : sums) {
        squares += sum * sum;
    }
    return squares;
}

// The distinct orders of a block's ranks: k! over the
// factorials of its ties' sizes.
double arrangements_of(std::vector<double> ranks) {
    std::sort(ranks.begin(), ranks.end());
    double count = 1.0;
    for (std::size_t k = 0, run = 0; k < ranks.size(); ++k) {
        run = k > 0 && ranks[k] == ranks[k - 1] ? run + 1 : 1;
        count = count * static_cast<double>(k + 1) / static_cast<double>(run);
    }
    return count;
}

// The share of the arrangements of blocks 1 .. n-1 (block 0 held) whose
// square sum is `observed` or more; none where they are more than the limit.
std::optional<double> exact_p(const std::vector<std::vector<double>>& ranks, double observed) {
    double all = 1.0;
    for (std::size_t b = 1; b < ranks.size(); ++b) {
        all *= arrangements_of(ranks[b]);
        if (all > friedman_exact_arrangements) {
            return std::nullopt;
        }
    }
    std::vector<std::vector<std::vector<double>>> orders(ranks.size());
    for (std::size_t b = 1; b < ranks.size(); ++b) {
        std::vector<double> order = ranks[b];
        std::sort(order.begin(), order.end());
        do {
            orders[b].push_back(order);
        } while (std::next_permutation(order.begin(), order.end()));
    }
    std::vector<double> sums = ranks.front();
    const double floor = observed * (1.0 - 1e-12);
    double as_large = 0.0;
    // Depth first over the blocks, at most n deep.
    const auto visit = [&](const auto& self, std::size_t b) -> void {
        if (b == ranks.size()) {
            as_large += square_sum(sums) >= floor ? 1.0 : 0.0;
            return;
        }
        for (const std::vector<double>& order : orders[b]) {
            for (std::size_t j = 0; j < order.size(); ++j) {
                sums[j] += order[j];
            }
            self(self, b + 1);
            for (std::size_t j = 0; j < order.size(); ++j) {
                sums[j] -= order[j];
            }
        }
    };
    visit(visit, 1);
    return as_large / all;
}

// (1 + the draws whose square sum is `observed` or more) / (1 + draws), each
// draw every block's ranks shuffled by the study's generator.
double permutation_p(const std::vector<std::vector<double>>& ranks, double observed) {
    resampler draw;
    const double floor = observed * (1.0 - 1e-12);
    long long as_large = 0;
    std::vector<double> sums(ranks.front().size());
    std::vector<double> order;
    for (long long d = 0; d < friedman_draws; ++d) {
        std::fill(sums.begin(), sums.end(), 0.0);
        for (const std::vector<double>& block : ranks) {
            order = block;
            for (std::size_t j = order.size(); j > 1; --j) {
                std::swap(order[j - 1], order[draw.below(j)]);
            }
            for (std::size_t j = 0; j < order.size(); ++j) {
                sums[j] += order[j];
            }
        }
        as_large += square_sum(sums) >= floor ? 1 : 0;
    }
    return static_cast<double>(1 + as_large) / static_cast<double>(1 + friedman_draws);
}

}  // namespace

const char* p_kind_name(p_kind kind) {
    switch (kind) {
        case p_kind::exact:
            return "exact";
        case p_kind::permutation:
            return "permutation";
        case p_kind::asymptotic:
            break;
    }
    return "asymptotic";
}

friedman_test friedman(const std::vector<std::vector<double>>& table) {
    friedman_test test;
    test.blocks = static_cast<long long>(table.size());
    test.treatments = table.empty() ? 0 : static_cast<int>(table.front().size());
    const int k = test.treatments;
    if (table.empty() || k < 2) {
        return test;
    }
    std::vector<double> sums(static_cast<std::size_t>(k), 0.0);
    std::vector<std::vector<double>> ranks;
    double ties = 0.0;
    for (const std::vector<double>& block : table) {
        ranks.push_back(ranks_of(block, ties));
        for (std::size_t j = 0; j < ranks.back().size(); ++j) {
            sums[j] += ranks.back()[j];
        }
    }
    const auto n = static_cast<double>(table.size());
    const auto kd = static_cast<double>(k);
    for (const double sum : sums) {
        test.mean_ranks.push_back(sum / n);
    }
    const double correction = 1.0 - ties / (kd * (kd * kd - 1.0) * n);
    if (!(correction > 0.0)) {  // every block ties every treatment
        test.statistic = 0.0;
        test.p = 1.0;
        test.asymptotic_p = 1.0;
        test.kind = p_kind::exact;
        return test;
    }
    const double squares = square_sum(sums);
    const double statistic =
        (12.0 / (kd * n * (kd + 1.0)) * squares - 3.0 * n * (kd + 1.0)) / correction;
    test.statistic = std::max(0.0, statistic);
    const boost::math::chi_squared chi(kd - 1.0);
    test.asymptotic_p = boost::math::cdf(boost::math::complement(chi, *test.statistic));
    if (const std::optional<double> exact = exact_p(ranks, squares)) {
        test.p = exact;
        test.kind = p_kind::exact;
    } else if (test.blocks < friedman_permuted_below) {
        test.p = permutation_p(ranks, squares);
        test.kind = p_kind::permutation;
        test.draws = friedman_draws;
    } else {
        test.p = test.asymptotic_p;
    }
    return test;
}

double studentized_range_quantile(int k, double level) {
    const boost::math::normal standard;
    // P(range <= q) = k * integral of phi(z) (Phi(z) - Phi(z - q))^(k - 1) dz.
    const auto below = [&standard, k](double q) {
        const auto inside = [&standard, k, q](double z) {
            // The chance that another of the k normals lies within q below the largest, z; the k -
            // 1 others must all do so.
            const double spread = boost::math::cdf(standard, z) - boost::math::cdf(standard, z - q);
            return boost::math::pdf(standard, z) * std::pow(spread, k - 1);
        };
        const double infinity = std::numeric_limits<double>::infinity();
        return static_cast<double>(k) *
               boost::math::quadrature::gauss_kronrod<double, 61>::integrate(inside, -infinity,
                                                                             infinity, 15, 1e-12);
    };
    double low = 0.0;
    double high = 30.0;
    // Bisection, as the probability grows with q: the quantile has to lie between 0 and 30.
    while (high - low > 1e-12 * high) {
        const double middle = (low + high) / 2;
        (below(middle) < level ? low : high) = middle;
    }
    return (low + high) / 2;
}

double critical_difference(int k, long long blocks) {
    const auto kd = static_cast<double>(k);
    // The quantile is for a range of unit normals; the division by the root of 2 brings it to the
    // scale of a difference of two mean ranks. For k = 3 and 10 blocks: 3.314 / 1.414 * 0.447 is
    // about 1.05.
    return studentized_range_quantile(k, 0.95) / std::sqrt(2.0) *
           std::sqrt(kd * (kd + 1.0) / (6.0 * static_cast<double>(blocks)));
}

std::vector<std::pair<int, int>> untold_groups(const std::vector<double>& ascending_ranks,
                                               double difference) {
    std::vector<std::pair<int, int>> groups;
    const auto count = static_cast<int>(ascending_ranks.size());
    int reached = 0;  // the last place a group so far ends at
    for (int first = 0; first < count; ++first) {
        int last = first;
        // Measured from the group's first rank, not from neighbour to neighbour, so the ranks must
        // ascend; a gap equal to the difference ends the group.
        while (last + 1 < count && ascending_ranks[static_cast<std::size_t>(last + 1)] -
                                           ascending_ranks[static_cast<std::size_t>(first)] <
                                       difference) {
            ++last;
        }
        // A group inside an earlier one is left out: with ranks 1, 1.5, 2, 3.5 and a difference of
        // 1.2, place 0 gives (0, 2), and place 1, which also ends at 2, gives nothing.
        if (last > first && (groups.empty() || last > reached)) {
            groups.emplace_back(first, last);
            reached = last;
        }
    }
    return groups;
}

}  // namespace colony
