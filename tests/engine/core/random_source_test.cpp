/*
 * Checks that a seeded source draws repeatable numbers within their bounds. Integer ranges include
 * the low bound and leave out the high one, while float ranges take their bounds in either order.
 * Repeatability is pinned by fixed draws from seed 1 and, under libstdc++, by comparing draw for
 * draw with its own distribution over std::mt19937_64.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();

// The game's ranges and the widest ones, where the 2^64 mod span rejection is largest.
const std::vector<std::pair<int32_t, int32_t>> kRanges = {
    {0, 2}, {5, 15}, {2, 4}, {5, 8}, {8, 11}, {11, 14}, {14, 20}, {0, 1}, {0, 7}, {-40, -3},
    {-5, 5}, {0, 1000003}, {kLowest, kHighest}, {kLowest, 0}, {1, kHighest}, {kLowest, kLowest + 3},
};

// Makes a new source on each call, so every list begins at the seed's first draw.
std::vector<int32_t> Draws(uint64_t seed, int32_t low, int32_t high, int count) {
    RandomSource random(seed);
    std::vector<int32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(random.Range(low, high));
    return out;
}

// Every build must draw these from seed 1, whatever its standard library: a seed names one game.
TEST(RandomSource, SeedOneDrawsTheSameIntegersOnEveryBuild) {
    EXPECT_EQ(Draws(1, 0, 100, 8), (std::vector<int32_t>{13, 13, 45, 2, 35, 91, 47, 7}));
    EXPECT_EQ(Draws(1, kLowest, kHighest, 4), (std::vector<int32_t>{-1572487841, -1561619888, -209530393, -2057185275}));
}

TEST(RandomSource, IntegersStayInTheirRangeAndAnEmptyRangeGivesItsLowerBound) {
    RandomSource random(7);
    for (const auto& [low, high] : kRanges) {
        for (int i = 0; i < 2000; ++i) {
            const int32_t value = random.Range(low, high);
            ASSERT_GE(value, low);
            ASSERT_LT(value, high);
        }
    }
    EXPECT_EQ(random.Range(4, 4), 4);
    // Reversed bounds count as an empty range and give the first argument, not the smaller one.
    EXPECT_EQ(random.Range(9, -2), 9);
}

#ifdef __GLIBCXX__
// Native runs must keep the games they played with the standard distribution.
TEST(RandomSource, IntegersMatchLibstdcxxUniformIntDistribution) {
    for (uint64_t seed : {0ull, 1ull, 42ull, 0x9e3779b97f4a7c15ull}) {
        RandomSource ours(seed);
        std::mt19937_64 engine(seed);
        for (const auto& [low, high] : kRanges) {
            // The standard distribution includes its upper bound, hence the - 1: for {0, 2} both
            // sides draw 0 or 1.
            std::uniform_int_distribution<int64_t> standard(low, static_cast<int64_t>(high) - 1);
            // Neither generator is reseeded between ranges, so consuming one raw number too many
            // in one range would throw off the draws after it.
            for (int i = 0; i < 20000; ++i) {
                ASSERT_EQ(ours.Range(low, high), standard(engine)) << "range [" << low << ", " << high << ") draw " << i;
            }
        }
    }
}
#endif

TEST(RandomSource, FloatsKeepToTheirBoundsInEitherOrder) {
    RandomSource random(3);
    for (int i = 0; i < 2000; ++i) {
        const float value = random.Range(2.5f, -1.0f);
        ASSERT_GE(value, -1.0f);
        ASSERT_LE(value, 2.5f);
    }
}

}  // namespace
}  // namespace engine
