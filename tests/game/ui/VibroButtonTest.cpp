#include <gtest/gtest.h>

#include "game/core/Settings.h"
#include "tests/game/ui/ButtonPanelFixture.h"

namespace {

using VibroButtonTest = game::test::ButtonPanelFixture;

TEST_F(VibroButtonTest, EachVibrationToggleGivesOnePulse) {
    ASSERT_TRUE(Settings::VibrationEnabled());
    Platform("Vibro").Press();  // on → off: the click's pulse, before the toggle
    Frames(1);
    EXPECT_FALSE(Settings::VibrationEnabled());
    EXPECT_EQ(Pulses(), 1u);
    Platform("Vibro").Press();  // off → on: no click pulse, one after the toggle
    Frames(1);
    EXPECT_TRUE(Settings::VibrationEnabled());
    EXPECT_EQ(Pulses(), 2u);
}

}  // namespace
