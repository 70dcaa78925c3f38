/*
 * Presses one button while it is non-interactable and again once it is interactable, and compares
 * clicks, pulses and tint.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/ui/MyButton.h"
#include "tests/game/ui/ButtonPanelFixture.h"

namespace {

using MyButtonTest = game::test::ButtonPanelFixture;

TEST_F(MyButtonTest, ANonInteractableButtonTurnsGreyAndRaisesNothing) {
    MyButton& button = *run.engine.Scenes().FindGameObject("Plain")->GetComponent<MyButton>();
    int clicks = 0;
    button.OnClick.Subscribe(nullptr, [&clicks] { ++clicks; });
    button.SetInteractable(false);
    Platform("Plain").Press();
    Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Pulses(), 0u);
    EXPECT_EQ(run.engine.Scenes().FindGameObject("Plain")->GetComponent<engine::Image>()->GetColor().r, 0.5f);
    // The button and counter are the same as before, so a final count of one also shows that the
    // disabled press was dropped, not kept for later.
    button.SetInteractable(true);
    Platform("Plain").Press();
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Pulses(), 1u);
}

}  // namespace
