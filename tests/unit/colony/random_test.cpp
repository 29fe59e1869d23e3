// The colony's generator gives exactly the C library's rand() sequence.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "colony/colony.h"

namespace colony {
namespace {

TEST(Random, IsTheCLibrarySequenceForEverySeed) {
    // The fixed seeds take in both ends of unsigned and the two sides of the int limit, 2147483647
    // and 2147483648; pick has a constant seed, so the others are the same on every run.
    std::vector<unsigned> seeds = {0u, 1u, 2u, 42u, 2147483647u, 2147483648u, 4294967295u};
    std::mt19937 pick(5);
    while (seeds.size() < 1000) {
        seeds.push_back(static_cast<unsigned>(pick()));
    }
    for (const unsigned seed : seeds) {
        std::srand(seed);
        random_source random(seed);
        // Differences are counted so that a bad seed gives one failure, not up to 100000.
        int mismatches = 0;
        for (int i = 0; i < 100000; ++i) {
            mismatches += random() != std::rand() ? 1 : 0;
        }
        ASSERT_EQ(mismatches, 0) << "seed " << seed;
    }
}

TEST(Random, SeedingAgainStartsTheSequenceOver) {
    random_source random(7);
    const int first = random();
    random();
    random.seed(7);
    EXPECT_EQ(random(), first);
    random_source other(8);
    EXPECT_NE(other(), first);
}

}  // namespace
}  // namespace colony
