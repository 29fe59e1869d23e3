// The statistics of a study's table: medians, the bootstrap, the
// signed-rank test and Holm's adjustment.
#include "internal/statistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <boost/math/distributions/normal.hpp>

namespace colony {

namespace {

// The exact two-sided p of a signed-rank sum: the share of the 2^n signs of
// the (doubled) ranks whose sum lies as far from the middle as `doubled_w`
// or farther, on the side it lies (twice the smaller tail, at most 1). The
// counts are whole numbers below 2^51, exact in a double.
double exact_two_sided(const std::vector<long long>& doubled, long long doubled_w) {
    const long long total = std::accumulate(doubled.begin(), doubled.end(), 0LL);
    std::vector<double> ways(static_cast<std::size_t>(total) + 1, 0.0);
    ways[0] = 1.0;
    long long reach = 0;
    for (const long long r : doubled) {
        reach += r;
        for (long long s = reach; s >= r; --s) {
            ways[static_cast<std::size_t>(s)] += ways[static_cast<std::size_t>(s - r)];
        }
    }
    double below = 0.0;  // sums at most doubled_w
    double above = 0.0;  // sums at least doubled_w
    for (long long s = 0; s <= total; ++s) {
        below += s <= doubled_w ? ways[static_cast<std::size_t>(s)] : 0.0;
        above += s >= doubled_w ? ways[static_cast<std::size_t>(s)] : 0.0;
    }
    const double all = std::ldexp(1.0, static_cast<int>(doubled.size()));
    return std::min(1.0, 2 * std::min(below, above) / all);
}

}  // namespace

double mean_of(const std::vector<double>& values) {
    double sum = 0.0;
    for (const double v : values) {
        sum += v;
    }
    return values.empty() ? std::nan("") : sum / static_cast<double>(values.size());
}

// The mean and the median of the values, each with its bootstrap interval,
// from the same resamples. With the values sorted, a resample's median is
// the value at the median of its drawn places, which a count of the places
// gives in O(n): no resample is sorted.
std::pair<estimate, estimate> bootstrap(std::vector<double> values) {
    std::pair<estimate, estimate> e;
    if (values.empty()) {
        return e;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    e.first.value = mean_of(values);
    e.second.value = median_of(values);
    constexpr int resamples = 1000;
    resampler draw;
    std::vector<double> means(resamples);
    std::vector<double> medians(resamples);
    std::vector<unsigned> count(n);
    std::vector<std::pair<double, unsigned>> drawn;  // the drawn values, ascending
    drawn.reserve(n);
    for (int b = 0; b < resamples; ++b) {
        std::fill(count.begin(), count.end(), 0U);
        double sum = 0.0;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t at = draw.below(n);
            ++count[at];
            sum += values[at];
        }
        means[static_cast<std::size_t>(b)] = sum / static_cast<double>(n);
        drawn.clear();
        for (std::size_t at = 0; at < n; ++at) {
            if (count[at] > 0) {
                drawn.emplace_back(values[at], count[at]);
            }
        }
        medians[static_cast<std::size_t>(b)] = median_of_counted(drawn, static_cast<long long>(n));
    }
    for (auto [stats, into] : {std::pair{&means, &e.first}, std::pair{&medians, &e.second}}) {
        std::sort(stats->begin(), stats->end());
        into->low = (*stats)[static_cast<std::size_t>(0.025 * resamples)];
        into->high = (*stats)[static_cast<std::size_t>(0.975 * resamples) - 1];
    }
    return e;
}

signed_rank_test signed_rank(const std::map<unsigned, double>& a,
                             const std::map<unsigned, double>& b) {
    signed_rank_test test;
    std::vector<double> d;
    for (const auto& [seed, gap] : a) {
        const auto other = b.find(seed);
        if (other != b.end()) {
            ++test.pairs;
            if (gap != other->second) {
                d.push_back(gap - other->second);
            }
        }
    }
    std::sort(d.begin(), d.end(), [](double x, double y) { return std::fabs(x) < std::fabs(y); });
    const auto n = static_cast<double>(d.size());
    double ties = 0.0;
    std::vector<long long> doubled;  // each difference's rank times 2: mid-ranks are whole
    doubled.reserve(d.size());
    long long doubled_w = 0;
    for (std::size_t k = 0; k < d.size();) {
        std::size_t end = k;
        while (end < d.size() && std::fabs(d[end]) == std::fabs(d[k])) {
            ++end;
        }
        const auto twice = static_cast<long long>(k + 1 + end);
        for (std::size_t j = k; j < end; ++j) {
            doubled.push_back(twice);
            doubled_w += d[j] > 0.0 ? twice : 0;
        }
        const auto t = static_cast<double>(end - k);
        ties += t * t * t - t;
        k = end;
    }
    test.w = static_cast<double>(doubled_w) / 2;
    test.nonzero = static_cast<long long>(d.size());
    if (d.empty()) {
        test.p = 1.0;
        return test;
    }
    if (test.nonzero <= exact_pairs_at_most) {
        test.exact = true;
        test.p = exact_two_sided(doubled, doubled_w);
        return test;
    }
    const double variance = n * (n + 1) * (2 * n + 1) / 24 - ties / 48;
    if (!(variance > 0.0)) {
        return test;
    }
    const double off = test.w - n * (n + 1) / 4;
    const double corrected = off > 0.0 ? off - 0.5 : off < 0.0 ? off + 0.5 : 0.0;
    const double z = corrected / std::sqrt(variance);
    const boost::math::normal standard;
    test.z = z;
    test.p = std::min(1.0, 2 * boost::math::cdf(boost::math::complement(standard, std::fabs(z))));
    return test;
}

std::vector<double> holm_adjusted(const std::vector<double>& p) {
    std::vector<std::size_t> order(p.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&p](std::size_t x, std::size_t y) { return p[x] < p[y]; });
    std::vector<double> adjusted(p.size());
    double floor = 0.0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto times = static_cast<double>(order.size() - i);
        floor = std::max(floor, std::min(1.0, times * p[order[i]]));
        adjusted[order[i]] = floor;
    }
    return adjusted;
}

}  // namespace colony
