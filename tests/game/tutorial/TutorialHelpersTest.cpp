#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "game/core/GameLoop.h"
#include "game/player/ControlSystem.h"
#include "game/tutorial/TutorialAim.h"
#include "game/tutorial/TutorialHand.h"
#include "game/waves/Wave.h"
#include "game/waves/WaveController.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

void Ticks(game::test::TracedEngine& run, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        run.engine.Tick();
    }
}

// The marker hides until its wave is active, then pulses between its size and 1.3 times it, 0.3 s
// of game time per half pulse, turning 90 degrees each half; its wave's clear puts it away.
TEST(TutorialAimTest, PulsesWhileItsWaveIsActiveAndGoesAtTheClear) {
    game::test::TracedEngine run;
    engine::TweenSystem tweens(run.engine);
    // Held across the test: the scene stays loaded throughout.
    engine::GameObject* markerObject = nullptr;
    run.engine.Scenes().RegisterScene("level", [&markerObject](engine::Scene& scene, std::string&) {
        scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
        engine::GameObject& waves = scene.CreateGameObject("Waves");
        waves.AddComponent<WaveController>();
        Wave& wave = scene.CreateGameObject("Gate", &waves.GetTransform()).AddComponent<Wave>();
        engine::GameObject& marker = scene.CreateGameObject("Marker");
        engine::Image& picture = scene.CreateGameObject("Picture", &marker.GetTransform()).AddComponent<engine::Image>();
        TutorialAim& aim = marker.AddComponent<TutorialAim>();
        Set(aim, "aim", engine::Ref<engine::Image>(&picture));
        Set(aim, "_wave", engine::Ref<Wave>(&wave));
        markerObject = &marker;
        return true;
    });
    run.engine.Scenes().LoadScene("level");
    Ticks(run, 2);
    engine::GameObject& marker = *markerObject;
    engine::Transform& picture = marker.GetTransform().GetChild(0);
    Wave& wave = *run.engine.Scenes().FindGameObject("Waves/Gate")->GetComponent<Wave>();
    EXPECT_FALSE(marker.ActiveSelf());

    wave.OnActiveWave.Raise();
    EXPECT_TRUE(marker.ActiveSelf());
    Ticks(run, 17);  // 0.3 s: the top of the first pulse
    EXPECT_NEAR(picture.LocalScale().x, 1.3f, 0.01f);
    EXPECT_NEAR(picture.LocalEulerAngles().z, 90.0f, 0.5f);
    Ticks(run, 18);  // and back at rest
    EXPECT_NEAR(picture.LocalScale().x, 1.0f, 0.01f);
    EXPECT_NEAR(picture.LocalEulerAngles().z, 180.0f, 0.5f);
    Ticks(run, 8);
    EXPECT_GT(picture.LocalScale().x, 1.05f);

    wave.OnWaveClear.Raise();
    EXPECT_FALSE(marker.ActiveSelf());
    EXPECT_FLOAT_EQ(picture.LocalScale().x, 1.0f);
}

// The hand swipes while the hero is out of his stance, on real time, and hides while he is in it.
TEST(TutorialHandTest, SwipesOnlyOutOfTheStance) {
    game::test::TracedEngine run;
    engine::TweenSystem tweens(run.engine);
    run.engine.Scenes().RegisterScene("level", [](engine::Scene& scene, std::string&) {
        scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
        ControlSystem& control = scene.CreateGameObject("Control").AddComponent<ControlSystem>();
        engine::GameObject& hand = scene.CreateGameObject("Hand");
        TutorialHand& swipe = hand.AddComponent<TutorialHand>();
        Set(swipe, "_controlSystem", engine::Ref<ControlSystem>(&control));
        Set(swipe, "distance", 100.0f);
        return true;
    });
    run.engine.Scenes().LoadScene("level");
    run.engine.Tick();
    engine::GameObject& hand = *run.engine.Scenes().FindGameObject("Hand");
    ControlSystem& control = *run.engine.Scenes().FindGameObject("Control")->GetComponent<ControlSystem>();
    run.engine.GetTime().SetTimeScale(0.5f);
    Ticks(run, 35);  // 0.6 real seconds: the right end of the swipe
    EXPECT_NEAR(hand.GetTransform().LocalPosition().x, 100.0f, 1.0f);
    Ticks(run, 35);  // and to the left end, just before the next swipe
    EXPECT_NEAR(hand.GetTransform().LocalPosition().x, -100.0f, 1.0f);

    control.ToFightingStance.Raise();
    EXPECT_FALSE(hand.ActiveSelf());
    control.OutFightingStance.Raise();
    EXPECT_TRUE(hand.ActiveSelf());
    Ticks(run, 36);  // the swipe starts again from the left
    EXPECT_NEAR(hand.GetTransform().LocalPosition().x, 100.0f, 1.0f);
}

}  // namespace
