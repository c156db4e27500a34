// The seeded random source: the ranges and the sequence.

#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"

namespace plimble {
namespace {

TEST(Random, IntegersIncludeTheLowEndAndNeverTheHighEnd) {
    // The mapping at its extremes: the largest draw still falls short of b.
    EXPECT_EQ(Random::IntFromBits(0, 3, 7), 3);
    EXPECT_EQ(Random::IntFromBits(0xFFFFFFFFu, 3, 7), 6);
    EXPECT_EQ(Random::IntFromBits(0xFFFFFFFFu, -5, -4), -5);
    EXPECT_EQ(Random::IntFromBits(123, 4, 4), 4);  // an empty range gives a
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST(Random, RealsCanGiveBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
    // Written so that the ends come out exactly, even where b - a rounds.
    auto at = [](uint32_t bits, float a, float b) {
        float u = Random::UnitFromBits(bits);
        return a * (1.0f - u) + b * u;
    };
    EXPECT_EQ(at(0, -7.5f, 7.6f), -7.5f);
    EXPECT_EQ(at(0xFFFFFFFFu, -7.5f, 7.6f), 7.6f);
    Random r(3);
    for (int i = 0; i < 2000; ++i) {
        float v = r.Range(1.8f, 4.3f);
        ASSERT_GE(v, 1.8f);
        ASSERT_LE(v, 4.3f);
    }
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextBits();
        EXPECT_EQ(x, b.NextBits());
        differs |= x != c.NextBits();
    }
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace plimble
