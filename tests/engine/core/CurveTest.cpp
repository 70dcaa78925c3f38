#include <gtest/gtest.h>

#include "engine/core/Curve.h"

namespace engine {
namespace {

TEST(Curve, ClampsToTheEndValuesOutsideItsKeys) {
    const Curve curve({{1.0f, 2.0f, 5.0f, 5.0f}, {3.0f, 8.0f, 5.0f, 5.0f}});
    EXPECT_FLOAT_EQ(curve.Evaluate(-10.0f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 8.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(100.0f), 8.0f);
    EXPECT_FLOAT_EQ(Curve().Evaluate(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Curve::Constant(4.0f).Evaluate(9.0f), 4.0f);
}

TEST(Curve, FollowsHermiteTangentsBetweenKeys) {
    // Tangents equal to the chord slope make the Hermite segment a straight line.
    const Curve line = Curve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 3.0f);

    // Flat tangents give the smoothstep ease: 3s^2 - 2s^3.
    const Curve ease({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);

    // The out tangent of the first key and the in tangent of the second shape the segment: a
    // steep start overshoots the straight line early on.
    const Curve steep({{0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_GT(steep.Evaluate(0.25f), 0.25f);
}

TEST(Curve, SortsKeysGivenOutOfOrder) {
    const Curve curve({{2.0f, 20.0f, 10.0f, 10.0f}, {0.0f, 0.0f, 10.0f, 10.0f}, {1.0f, 10.0f, 10.0f, 10.0f}});
    EXPECT_FLOAT_EQ(curve.Keys().front().time, 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 15.0f);
}

}  // namespace
}  // namespace engine
