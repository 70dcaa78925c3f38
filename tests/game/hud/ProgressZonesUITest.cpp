/*
 * Runs small levels with a row of progress icons and checks which sprite each icon shows as waves
 * start, pass or are cleared out of turn. The sprites share one texture and differ by name, so a
 * test reads an icon's state as its sprite's name. Each level is loaded and ticked once before the
 * tests look up the controller or drive its waves.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTexture.h"
#include "game/aggressors/Aggressor.h"
#include "game/aggressors/AggressorWave.h"
#include "game/core/GameLoop.h"
#include "game/hud/ProgressZonesUI.h"
#include "game/waves/StartWave.h"
#include "game/waves/WaveController.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// The three icon sprites, and a row "Progress" of `count` icons showing them.
struct IconSprites {
    // Declared ahead of the sprites because members are initialized in declaration order and all
    // three are built from it.
    std::shared_ptr<engine::UiTexture> texture = std::make_shared<engine::UiTexture>(1, 1);
    engine::Sprite ahead{texture, "ahead"};
    engine::Sprite current{texture, "current"};
    engine::Sprite passed{texture, "passed"};

    void AddRow(engine::Scene& scene, int count) const {
        engine::GameObject& row = scene.CreateGameObject("Progress");
        std::vector<engine::Ref<engine::Image>> icons;
        for (int i = 0; i < count; ++i) {
            // Icons join the list in the order they become children of the row, so GetChild(i) in
            // the tests is the icon at index i of the list.
            icons.emplace_back(&scene.CreateGameObject("Icon" + std::to_string(i), &row.GetTransform()).AddComponent<engine::Image>());
        }
        ProgressZonesUI& progress = row.AddComponent<ProgressZonesUI>();
        Set(progress, "_zonesIcon", icons);
        Set(progress, "_notStarted", engine::Asset<engine::Sprite>(&ahead, nullptr));
        Set(progress, "_current", engine::Asset<engine::Sprite>(&current, nullptr));
        Set(progress, "_passed", engine::Asset<engine::Sprite>(&passed, nullptr));
    }
};

// Five waves, the first two passed and the third active: passed, passed, current, ahead, ahead;
// icons beyond the level's waves are put away.
TEST(ProgressZonesUITest, IconsShowEachWavesState) {
    game::test::TracedEngine run;
    const IconSprites sprites;
    run.engine.Scenes().RegisterScene("level", [&](engine::Scene& scene, std::string&) {
        scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
        engine::GameObject& waves = scene.CreateGameObject("Waves");
        waves.AddComponent<WaveController>();
        for (int i = 0; i < 5; ++i) {
            engine::GameObject& object = scene.CreateGameObject("Wave" + std::to_string(i), &waves.GetTransform());
            // The first two waves need no enemies to pass: the test only activates them and lets
            // frames run. The others are plain waves, so the third is still current when the icons
            // are read.
            if (i < 2) {
                Set(object.AddComponent<StartWave>(), "_immediatelyStart", true);
            } else {
                object.AddComponent<Wave>();
            }
        }
        // Six icons for five waves leave index 5 without a wave, which is the icon expected to be
        // inactive at the end.
        sprites.AddRow(scene, 6);
        return true;
    });
    run.engine.Scenes().LoadScene("level");
    run.engine.Tick();
    WaveController& controller = *WaveController::Instance();
    controller.Waves()[0]->ActiveWave();
    controller.Waves()[1]->ActiveWave();
    run.engine.Tick();
    run.engine.Tick();
    // No frame runs between this call and the checks, so the icons must already be up to date when
    // it returns.
    controller.Waves()[2]->ActiveWave();

    const char* expected[] = {"passed", "passed", "current", "ahead", "ahead"};
    engine::GameObject& row = *run.engine.Scenes().FindGameObject("Progress");
    for (int i = 0; i < 5; ++i) {
        const engine::Sprite* sprite = row.GetTransform().GetChild(static_cast<size_t>(i)).GetGameObject()
                                           .GetComponent<engine::Image>()->GetSprite();
        // Stops the test here on a missing sprite, since the next line dereferences it.
        ASSERT_NE(sprite, nullptr) << i;
        EXPECT_EQ(sprite->Name(), expected[i]) << i;
    }
    EXPECT_FALSE(row.GetTransform().GetChild(5).GetGameObject().ActiveSelf());
}

// A wave whose enemies die from afar passes without the controller moving on: its icon shows it.
TEST(ProgressZonesUITest, AWaveClearedFromAfarShowsPassed) {
    game::test::TracedEngine run;
    const IconSprites sprites;
    run.engine.Scenes().RegisterScene("level", [&](engine::Scene& scene, std::string&) {
        scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
        engine::GameObject& waves = scene.CreateGameObject("Waves");
        waves.AddComponent<WaveController>();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& object = scene.CreateGameObject("Wave" + std::to_string(i), &waves.GetTransform());
            object.AddComponent<AggressorWave>();
            // One enemy per wave, so a single death clears a wave.
            scene.CreateGameObject("Enemy", &object.GetTransform()).AddComponent<Aggressor>();
        }
        sprites.AddRow(scene, 2);
        return true;
    });
    run.engine.Scenes().LoadScene("level");
    run.engine.Tick();
    WaveController::Instance()->Waves()[0]->ActiveWave();
    // Wave 1 was never activated and wave 0 keeps its living enemy, so the death clears a later
    // wave while the first is still being fought.
    run.engine.Scenes().FindGameObject("Waves/Wave1/Enemy")->GetComponent<Aggressor>()->Dead();
    for (int frame = 0; frame < 90; ++frame) {  // the delay after a wave's last enemy
        run.engine.Tick();
    }
    // Settles that the wave itself has passed before the icons are read; otherwise a wrong icon
    // could come from the wave and not from the row.
    ASSERT_EQ(WaveController::Instance()->Waves()[1]->State(), WaveState::Passed);
    engine::Transform& row = run.engine.Scenes().FindGameObject("Progress")->GetTransform();
    // Still current: clearing wave 1 must leave the icon of the wave being fought alone.
    EXPECT_EQ(row.GetChild(0).GetGameObject().GetComponent<engine::Image>()->GetSprite()->Name(), "current");
    EXPECT_EQ(row.GetChild(1).GetGameObject().GetComponent<engine::Image>()->GetSprite()->Name(), "passed");
}

}  // namespace
