/*
 * Checks the random, angle and minimum helpers. The random tests seed rand(), record what it
 * yields, rewind it and then compare the helpers with the expected arithmetic on those same draws.
 * That fixes both the formula and the number of draws used, so results do not depend on one
 * platform's rand() sequence.
 */
#include <gtest/gtest.h>
#include <cfloat>
#include <cstdlib>
#include "core/Math.h"

namespace {

// The raw rand() values a seed produces, to check the arithmetic on top of them.
std::vector<int> rawDraws(unsigned seed, int n) {
    std::srand(seed);
    std::vector<int> draws;
    for (int i = 0; i < n; ++i) draws.push_back(std::rand());
    // Seeding again rewinds the generator, so the code under test receives the very draws just
    // recorded.
    std::srand(seed);
    return draws;
}

}  // namespace

TEST(MathTest, IntegerRandomsUseRandModuloRange) {
    std::vector<int> raw = rawDraws(42, 3);
    EXPECT_EQ(Math::random(7), raw[0] % 7);
    // The upper bound is exclusive: the modulus is 999 - 300 = 699, giving 300 to 998.
    EXPECT_EQ(Math::random(300, 999), 300 + raw[1] % 699);
    EXPECT_EQ(Math::random(1, 5), 1 + raw[2] % 4);
}

TEST(MathTest, DegenerateRangesReturnWithoutDrawing) {
    std::vector<int> raw = rawDraws(5, 1);
    EXPECT_EQ(Math::random(0), 0);
    EXPECT_EQ(Math::random(-3), 0);
    EXPECT_EQ(Math::random(5, 5), 5);
    EXPECT_EQ(Math::random(9, 2), 9);
    int zeros[] = {0, 0, 0};
    // Weights that sum to zero select the last index, here 2; an empty list gives 0.
    EXPECT_EQ(Math::random(3, zeros), 2);
    EXPECT_EQ(Math::random(0, zeros), 0);
    EXPECT_EQ(std::rand(), raw[0]);  // none of the above consumed a draw
    // A range of width 1 leaves only the lower bound, since any draw modulo 1 is 0.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Math::random(0, 1), 0);
}

TEST(MathTest, FloatRandomCoversBothEndsIn4096Steps) {
    std::vector<int> raw = rawDraws(9, 1);
    // Dividing by 4095.0 rather than 4096 lets the top step reach the upper end. The comparison is
    // exact, so the mix of float and double must match the helper's rounding.
    float expected = static_cast<float>(-10.0f + 20.0f * static_cast<float>(raw[0] % 4096) / 4095.0);
    EXPECT_EQ(Math::random(-10.0f, 10.0f), expected);
    for (int i = 0; i < 2000; ++i) {
        float value = Math::random(2.0f, 3.0f);
        ASSERT_GE(value, 2.0f);
        ASSERT_LE(value, 3.0f);
    }
}

TEST(MathTest, WeightedRandomSubtractsWeightsInOrder) {
    int weights[] = {10, 0, 30, 60};
    std::vector<int> raw = rawDraws(3, 200);
    for (int i = 0; i < 200; ++i) {
        int r = raw[i] % 100;
        // The weights sum to 100 and claim 0-9, nothing, 10-39 and 40-99, so index 1 can never be
        // drawn.
        int expected = r < 10 ? 0 : (r < 40 ? 2 : 3);
        ASSERT_EQ(Math::random(4, weights), expected) << "r = " << r;
    }
    int allZeroButFirst[] = {5, 0, 0};
    EXPECT_EQ(Math::random(3, allZeroButFirst), 0);
}

TEST(MathTest, RotationAndVectorFollowTheClockwiseFromUpConvention) {
    struct Case {
        eng::Vec2 v;
        float degrees;
    };
    // Degrees grow clockwise from straight up. The vector (1, 1) is not of unit length, which is
    // why the way back is compared with its normalized form.
    const Case cases[] = {{{0, 1}, 0}, {{1, 0}, 90}, {{0, -1}, 180}, {{-1, 0}, -90}, {{1, 1}, 45}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Math::getRotation(c.v), c.degrees, 1e-4f) << c.v.x << "," << c.v.y;
        eng::Vec2 unit = Math::getVector(c.degrees);
        EXPECT_NEAR(unit.x, c.v.getNormalized().x, 1e-6f);
        EXPECT_NEAR(unit.y, c.v.getNormalized().y, 1e-6f);
    }
    EXPECT_NEAR(Math::getRotation({10, 10}, {10, 20}), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Math::PI, 3.14159274f);
}

TEST(MathTest, MinIndexTakesTheFirstOfEqualMinimaAmongAccepted) {
    auto all = [](float) { return true; };
    const float ties[] = {3, 1, 1};
    EXPECT_EQ(Math::getMinIndex(ties, 3, all), 1);
    const float mixed[] = {5, -2, 7, 0};
    // The smallest value, -2, is refused by the filter, so 0 at index 3 wins.
    EXPECT_EQ(Math::getMinIndex(mixed, 4, [](float v) { return v >= 0; }), 3);
    EXPECT_EQ(Math::getMinIndex(mixed, 4, [](float v) { return v > 100; }), -1);
    EXPECT_EQ(Math::getMinIndex(mixed, 0, all), -1);
    // Only values below FLT_MAX can become the minimum, so an array of nothing else counts as
    // having none.
    const float huge[] = {FLT_MAX, FLT_MAX};
    EXPECT_EQ(Math::getMinIndex(huge, 2, all), -1);
}
