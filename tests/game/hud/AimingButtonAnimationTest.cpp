#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "game/hud/AimingButtonAnimation.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// The hint with its defaults: the hand fades in, the aim icon sways right, left, back, up, down
// and back, the hand fades out, stays hidden, fades in; 3.3 s a cycle, and again from the sway.
TEST(AimingButtonAnimationTest, TheHintSwaysAndTheHandComesAndGoes) {
    game::test::TracedEngine run;
    engine::TweenSystem tweens{run.engine};
    run.engine.Scenes().RegisterScene("hud", [](engine::Scene& scene, std::string&) {
        engine::GameObject& hint = scene.CreateGameObject("Hint");
        engine::Image& aim = scene.CreateGameObject("Aim", &hint.GetTransform()).AddComponent<engine::Image>();
        engine::Image& hand = scene.CreateGameObject("Hand", &hint.GetTransform()).AddComponent<engine::Image>();
        hand.GetTransform().SetLocalScale(glm::vec3(2.0f));
        AimingButtonAnimation& animation = hint.AddComponent<AimingButtonAnimation>();
        Set(animation, "aim", engine::Ref<engine::Image>(&aim));
        Set(animation, "hand", engine::Ref<engine::Image>(&hand));
        return true;
    });
    run.engine.Scenes().LoadScene("hud");
    run.engine.Tick();  // the hint starts in this frame
    const engine::Image& hand = *run.engine.Scenes().FindGameObject("Hint/Hand")->GetComponent<engine::Image>();
    const engine::Transform& aim = run.engine.Scenes().FindGameObject("Hint/Aim")->GetTransform();
    // Game time since the hint started, with the scene (in the first frame); each check lands on
    // the frame at the end of a leg, within a frame's movement.
    auto runTo = [&](double until) {
        while (run.engine.GetTime().GameTime() < until - 1e-6) {
            run.engine.Tick();
        }
    };
    const float cycle = run.engine.Scenes().FindGameObject("Hint")->GetComponent<AimingButtonAnimation>()->CycleTime();
    EXPECT_FLOAT_EQ(cycle, 3.3f);
    runTo(0.05);
    EXPECT_LT(hand.GetColor().a, 0.5f);
    EXPECT_GT(hand.GetTransform().LocalScale().x, 2.5f);  // starts large: 2 × 1.5
    runTo(0.4 + 0.3);                                      // shown; the first leg of the sway is done
    EXPECT_NEAR(hand.GetColor().a, 1.0f, 1e-4f);
    EXPECT_NEAR(hand.GetTransform().LocalScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(aim.LocalPosition().x, 10.0f, 1.2f);
    runTo(0.4 + 0.9);  // left
    EXPECT_NEAR(aim.LocalPosition().x, -10.0f, 1.2f);
    runTo(0.4 + 1.5);  // up
    EXPECT_NEAR(aim.LocalPosition().y, 10.0f, 1.2f);
    EXPECT_NEAR(aim.LocalPosition().x, 0.0f, 1.2f);
    runTo(0.4 + 2.4 + 0.45);  // the hand has gone and is hidden
    EXPECT_NEAR(hand.GetColor().a, 0.0f, 1e-4f);
    EXPECT_NEAR(aim.LocalPosition().y, 0.0f, 1e-4f);
    runTo(0.4 + cycle + 0.3);  // the next cycle's first leg
    EXPECT_NEAR(hand.GetColor().a, 1.0f, 1e-4f);
    EXPECT_NEAR(aim.LocalPosition().x, 10.0f, 1.2f);
}

}  // namespace
