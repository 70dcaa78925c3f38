/*
 * Builds a small screen in a traced engine for tests of the buttons' behaviour. The constructor
 * opens a temporary store, registers the scene, loads it and runs one frame, so a test starts with
 * the components in place. Tests then press buttons through the helpers, advance frames for tweens
 * and read the panel's group or the traced pulses.
 */
#pragma once

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/ui/MyButton.h"
#include "game/ui/SettingButton.h"
#include "game/ui/VibroButton.h"
#include "tests/engine/TempFolder.h"
#include "tests/game/GameTestSupport.h"

namespace game::test {

// A screen with a plain button, a settings button over its hidden panel and a vibration toggle,
// with a store for the settings they change.
class ButtonPanelFixture : public ::testing::Test {
protected:
    ButtonPanelFixture() {
        run.engine.OpenStore(folder.File("store.db"));
        run.engine.Scenes().RegisterScene("screen", [this](engine::Scene& scene, std::string&) {
            engine::GameObject& panel = scene.CreateGameObject("Panel");
            group = &panel.AddComponent<engine::CanvasGroup>();
            // The panel is hidden through its group while its object stays active.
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
    // The name must match an object in the scene that has a Button, since neither lookup is
    // checked for null.
    engine::Button& Platform(const char* name) {
        return *run.engine.Scenes().FindGameObject(name)->GetComponent<engine::Button>();
    }
    // Counts from the engine's start, so a test with several presses sees the running total.
    size_t Pulses() const { return run.Lines("MyVibration").size(); }
    void Frames(int frames) {
        for (; frames > 0; --frames) {
            run.engine.Tick();
        }
    }

    // Members are destroyed in reverse order: the tweens go before the engine they refer to, and
    // the folder outlasts the engine that has its store open.
    engine::test::TempFolder folder;
    game::test::TracedEngine run;
    engine::TweenSystem tweens{run.engine};
    // Filled in by the scene builder and owned by the scene, so it is valid only while that scene
    // stays loaded.
    engine::CanvasGroup* group = nullptr;
};

}  // namespace game::test
