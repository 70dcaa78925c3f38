#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "game/ui/PopIn.h"
#include "tests/game/GameTestSupport.h"

namespace {

// A pop-in starts from nothing each time it is shown and ends at the object's own scale, on real
// time, so it plays on a paused game.
TEST(PopInTest, GrowsFromNothingToItsOwnScaleOnRealTime) {
    game::test::TracedEngine run;
    engine::TweenSystem tweens(run.engine);
    run.engine.Scenes().RegisterScene("screen", [](engine::Scene& scene, std::string&) {
        engine::GameObject& button = scene.CreateGameObject("Button");
        button.GetTransform().SetLocalScale({2, 2, 2});
        button.AddComponent<PopIn>();
        return true;
    });
    run.engine.Scenes().LoadScene("screen");
    run.engine.GetTime().SetTimeScale(0.0f);
    run.engine.Tick();
    engine::Transform& button = run.engine.Scenes().FindGameObject("Button")->GetTransform();
    EXPECT_LT(button.LocalScale().x, 0.2f);
    for (int frame = 0; frame < 60; ++frame) {
        run.engine.Tick();
    }
    EXPECT_NEAR(button.LocalScale().x, 2.0f, 1e-4f);
    button.GetGameObject().SetActive(false);
    button.GetGameObject().SetActive(true);
    EXPECT_EQ(button.LocalScale().x, 0.0f);
}

}  // namespace
