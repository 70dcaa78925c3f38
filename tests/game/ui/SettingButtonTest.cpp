#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "tests/game/ui/ButtonPanelFixture.h"

namespace {

using SettingButtonTest = game::test::ButtonPanelFixture;

TEST_F(SettingButtonTest, TheSettingsPanelTakesInputOnlyOnceItsFadeHasOpenedIt) {
    Platform("Settings").Press();
    Frames(9);  // 0.15 s of a 0.3 s fade
    EXPECT_FALSE(group->Interactable());
    EXPECT_GT(group->Alpha(), 0.5f);  // OutExpo is most of the way there
    Frames(12);
    EXPECT_TRUE(group->Interactable());
    EXPECT_TRUE(group->BlocksRaycasts());
    Platform("Settings").Press();
    Frames(21);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
}

// A tap on a nearly invisible panel must not press what is on it: closing ends input at once, and
// a panel closed before its opening fade ended never takes input.
TEST_F(SettingButtonTest, AClosingPanelTakesNoTaps) {
    Platform("Settings").Press();
    Frames(21);
    ASSERT_TRUE(group->Interactable());
    Platform("Settings").Press();
    Frames(1);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());

    Platform("Settings").Press();  // open again, and close before the fade is over
    Frames(3);
    Platform("Settings").Press();
    Frames(30);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
}

}  // namespace
