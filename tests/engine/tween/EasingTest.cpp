/*
 * Checks one table of eases in a single loop: each ease is evaluated at both ends, at one half and
 * outside the range, then its name is turned back into the same ease. A last step looks up a name
 * that does not exist. The table holds what differs between the curves, so a new curve needs one
 * more row.
 */
#include <gtest/gtest.h>

#include "engine/tween/Easing.h"

namespace engine {
namespace {

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    struct Case {
        Ease ease;
        // The curve's value at one half: InQuad gives 0.5 * 0.5 = 0.25 and OutQuad mirrors it as 1
        // - 0.25 = 0.75. Back and Elastic leave the range 0 to 1 here, so results are not clamped.
        float half;
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f},         {Ease::InSine, 0.292893f},     {Ease::OutSine, 0.707107f},
        {Ease::InOutSine, 0.5f},      {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},      {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},     {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
        {Ease::InOutQuart, 0.5f},     {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
        {Ease::InOutQuint, 0.5f},     {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
        {Ease::InOutExpo, 0.5f},      {Ease::InCirc, 0.133975f},     {Ease::OutCirc, 0.866025f},
        {Ease::InOutCirc, 0.5f},      {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},      {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
        {Ease::InOutElastic, 0.5f},   {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
        {Ease::InOutBounce, 0.5f},
    };
    // Relies on InOutBounce being the last enumerator; an ease added behind it would not be missed
    // here.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(Ease::InOutBounce) + 1) << "every ease is in the table";
    for (const Case& test : cases) {
        const std::string_view name = Easing::Name(test.ease);
        EXPECT_NEAR(Easing::Evaluate(test.ease, 0.0f), 0.0f, 1e-5f) << name;
        EXPECT_NEAR(Easing::Evaluate(test.ease, 0.5f), test.half, 1e-5f) << name;
        EXPECT_NEAR(Easing::Evaluate(test.ease, 1.0f), 1.0f, 1e-5f) << name;
        // Fractions outside [0, 1] are clamped.
        EXPECT_NEAR(Easing::Evaluate(test.ease, -1.0f), 0.0f, 1e-5f) << name;
        EXPECT_NEAR(Easing::Evaluate(test.ease, 2.0f), 1.0f, 1e-5f) << name;
        Ease named = Ease::Linear;
        EXPECT_TRUE(Easing::FromName(name, named)) << name;
        EXPECT_EQ(named, test.ease) << name;
    }
    // Starts as neither Linear nor a failed result, so a write by the failed lookup would show.
    Ease unknown = Ease::OutBack;
    EXPECT_FALSE(Easing::FromName("OutWobble", unknown));
    EXPECT_EQ(unknown, Ease::OutBack);
}

}  // namespace
}  // namespace engine
