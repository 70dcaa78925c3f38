#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <vector>

using engine::Random;

namespace {

// Seeds found by search whose first draw is the lowest and the highest float step, so the ends of
// the ranges can be checked exactly instead of hoping a sample lands on them.
constexpr uint64_t firstDrawLowestSeed = 7926344;
constexpr uint64_t firstDrawHighestSeed = 72881006;

std::vector<uint32_t> Draws(Random& random, int count) {
    std::vector<uint32_t> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(random.NextUint());
    }
    return draws;
}

}  // namespace

TEST(Random, MatchesPcg32ReferenceOutput) {
    // The published PCG32 outputs for state 42, stream 54: any platform or compiler that gives
    // other numbers would break seeded replays.
    Random random(42);
    const std::array<uint32_t, 6> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t value : expected) {
        EXPECT_EQ(random.NextUint(), value);
    }
}

TEST(Random, SameSeedSameSequence) {
    Random first(1234);
    Random second(1234);
    EXPECT_EQ(Draws(first, 100), Draws(second, 100));

    Random other(1235);
    Random again(1234);
    EXPECT_NE(Draws(other, 10), Draws(again, 10));

    // Seed() restarts the sequence; the default seed is an ordinary seed.
    Random reseeded(99);
    reseeded.NextUint();
    reseeded.Seed(0);
    Random byDefault;
    EXPECT_EQ(Draws(reseeded, 20), Draws(byDefault, 20));
}

TEST(Random, ValueReachesBothEnds) {
    Random lowest(firstDrawLowestSeed);
    EXPECT_EQ(lowest.Value(), 0.0f);
    Random highest(firstDrawHighestSeed);
    EXPECT_EQ(highest.Value(), 1.0f);

    Random random(5);
    for (int i = 0; i < 10000; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
}

TEST(Random, FloatRangeHitsItsBoundsInEitherOrder) {
    struct Case {
        float a;
        float b;
    };
    const Case cases[] = {{-2.5f, 7.0f}, {7.0f, -2.5f}, {3.0f, 3.0f}, {-FLT_MAX, FLT_MAX}, {0.1f, 0.1000001f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Range(" << c.a << ", " << c.b << ")");
        Random lowest(firstDrawLowestSeed);
        EXPECT_EQ(lowest.Range(c.a, c.b), c.a);
        Random highest(firstDrawHighestSeed);
        EXPECT_EQ(highest.Range(c.a, c.b), c.b);

        Random random(77);
        const float low = std::min(c.a, c.b);
        const float high = std::max(c.a, c.b);
        for (int i = 0; i < 2000; ++i) {
            const float value = random.Range(c.a, c.b);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
        }
    }
}

TEST(Random, IntRangeCoversEveryValueButTheEnd) {
    Random random(3);
    std::array<int, 3> seen{};
    for (int i = 0; i < 3000; ++i) {
        const int value = random.Range(-1, 2);
        ASSERT_GE(value, -1);
        ASSERT_LT(value, 2);
        ++seen[static_cast<size_t>(value + 1)];
    }
    for (int count : seen) {
        EXPECT_GT(count, 800);
    }

    for (int i = 0; i < 1000; ++i) {
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
    }
}

TEST(Random, EmptyIntRangeReturnsStartWithoutDrawing) {
    Random random(8);
    Random reference(8);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(random.NextUint(), reference.NextUint());
}

TEST(Random, IntRangeHasNoModuloBias) {
    // With a span of 3 * 2^30, plain modulo would make the lowest third of the range come up half
    // the time instead of a third.
    const int start = INT_MIN;
    const int64_t width = int64_t{3} << 30;
    const int end = static_cast<int>(int64_t{INT_MIN} + width);
    const int64_t third = width / 3;
    Random random(11);
    int lowThird = 0;
    const int samples = 30000;
    for (int i = 0; i < samples; ++i) {
        const int value = random.Range(start, end);
        ASSERT_GE(value, start);
        ASSERT_LT(value, end);
        if (int64_t{value} - int64_t{start} < third) {
            ++lowThird;
        }
    }
    EXPECT_NEAR(static_cast<double>(lowThird) / samples, 1.0 / 3.0, 0.02);
}
