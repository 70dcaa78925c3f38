#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/Settings.h"
#include "game/ui/MyButton.h"
#include "tests/engine/TempFolder.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

class MyButtonTest : public ::testing::Test {
protected:
    MyButtonTest() {
        run.engine.OpenStore(folder.File("store.db"));
        run.engine.Scenes().RegisterScene("screen", [this](engine::Scene& scene, std::string&) {
            engine::GameObject& panel = scene.CreateGameObject("Panel");
            group = &panel.AddComponent<engine::CanvasGroup>();
            group->SetAlpha(0.0f);
            group->SetInteractable(false);
            group->SetBlocksRaycasts(false);
            engine::GameObject& settings = scene.CreateGameObject("Settings");
            settings.AddComponent<engine::Image>();
            settings.AddComponent<engine::Button>();
            Set(settings.AddComponent<SettingButton>(), "childCanvas", engine::Ref<engine::CanvasGroup>(group));
            engine::GameObject& vibro = scene.CreateGameObject("Vibro");
            vibro.AddComponent<engine::Image>();
            vibro.AddComponent<engine::Button>();
            vibro.AddComponent<VibroButton>();
            engine::GameObject& plain = scene.CreateGameObject("Plain");
            plain.AddComponent<engine::Image>();
            plain.AddComponent<engine::Button>();
            plain.AddComponent<MyButton>();
            return true;
        });
        run.engine.Scenes().LoadScene("screen");
        run.engine.Tick();
    }
    engine::Button& Platform(const char* name) {
        return *run.engine.Scenes().FindGameObject(name)->GetComponent<engine::Button>();
    }
    size_t Pulses() const { return run.Lines("MyVibration").size(); }
    void Frames(int frames) {
        for (; frames > 0; --frames) {
            run.engine.Tick();
        }
    }

    engine::test::TempFolder folder;
    game::test::TracedEngine run;
    engine::TweenSystem tweens{run.engine};
    engine::CanvasGroup* group = nullptr;
};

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
    button.SetInteractable(true);
    Platform("Plain").Press();
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Pulses(), 1u);
}

TEST_F(MyButtonTest, TheSettingsPanelTakesInputOnlyOnceItsFadeHasOpenedIt) {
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

TEST_F(MyButtonTest, EachVibrationToggleGivesOnePulse) {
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
