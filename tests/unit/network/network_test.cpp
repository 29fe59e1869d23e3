// The network's own pieces: the pairs grouped by source.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "network/network.h"

namespace colony {
namespace {

std::vector<std::tuple<int, int, double>> as_tuples(const std::vector<network::pair_entry>& pairs,
                                                    std::size_t begin, std::size_t end) {
    std::vector<std::tuple<int, int, double>> out;
    for (std::size_t k = begin; k < end; ++k) {
        out.emplace_back(pairs[k].from, pairs[k].to, pairs[k].length);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Every source's stretch holds its pairs and no other, in their given
// order, whatever the order given (shuffled, reversed, already grouped,
// with repeats and nodes of no pair), and nothing is lost or made twice.
TEST(Network, PairsAreGroupedBySource) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 50; ++trial) {
        SCOPED_TRACE(trial);
        const int num = 1 + static_cast<int>(rng() % 30);
        std::vector<network::pair_entry> pairs;
        const int count = static_cast<int>(rng() % 200);
        for (int k = 0; k < count; ++k) {
            pairs.push_back({static_cast<int>(rng() % num), static_cast<int>(rng() % num),
                             static_cast<double>(k)});
        }
        if (trial % 5 == 1) {
            std::sort(pairs.begin(), pairs.end(),
                      [](const auto& a, const auto& b) { return a.from > b.from; });
        } else if (trial % 5 == 2) {
            std::stable_sort(pairs.begin(), pairs.end(),
                             [](const auto& a, const auto& b) { return a.from < b.from; });
        }
        const std::vector<network::pair_entry> given = pairs;
        const std::vector<std::size_t> first = group_by_source(num, pairs);
        ASSERT_EQ(first.size(), static_cast<std::size_t>(num) + 1);
        EXPECT_EQ(first.back(), given.size());
        for (int v = 0; v < num; ++v) {
            std::vector<network::pair_entry> own;
            std::copy_if(given.begin(), given.end(), std::back_inserter(own),
                         [v](const auto& p) { return p.from == v; });
            const auto sv = static_cast<std::size_t>(v);
            ASSERT_EQ(first[sv + 1] - first[sv], own.size()) << v;
            for (std::size_t k = 0; k < own.size(); ++k) {
                EXPECT_EQ(pairs[first[sv] + k].length, own[k].length) << v;
            }
        }
        EXPECT_EQ(as_tuples(pairs, 0, pairs.size()), as_tuples(given, 0, given.size()));
    }
}

}  // namespace
}  // namespace colony
