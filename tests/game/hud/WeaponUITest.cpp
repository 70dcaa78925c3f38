#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "game/hud/WeaponUI.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// With the defaults the picture rocks between +10 and -10 degrees about z, 0.6 s a swing, on
// real time: slow motion does not slow it.
TEST(WeaponUITest, ThePictureRocksBetweenItsAnglesOnRealTime) {
    game::test::TracedEngine run;
    engine::TweenSystem tweens{run.engine};
    run.engine.Scenes().RegisterScene("hud", [](engine::Scene& scene, std::string&) {
        engine::GameObject& holder = scene.CreateGameObject("Weapon");
        engine::GameObject& picture = scene.CreateGameObject("Picture", &holder.GetTransform());
        picture.GetTransform().SetLocalEulerAngles({0, 0, 30});
        Set(holder.AddComponent<WeaponUI>(), "_weapon", engine::Ref<engine::Transform>(&picture.GetTransform()));
        return true;
    });
    run.engine.Scenes().LoadScene("hud");
    run.engine.Tick();
    run.engine.GetTime().SetTimeScale(0.5f);
    const engine::Transform& picture = run.engine.Scenes().FindGameObject("Weapon/Picture")->GetTransform();
    // Real time since the picture was enabled, with the scene (in the first frame).
    auto runTo = [&](double until) {
        while (run.engine.GetTime().RealTime() < until - 1e-6) {
            run.engine.Tick();
        }
    };
    const float turns[] = {40.0f, 20.0f, 40.0f, 20.0f};
    for (int swing = 0; swing < 4; ++swing) {
        runTo(0.6 * (swing + 1));
        EXPECT_NEAR(picture.LocalEulerAngles().z, turns[swing], 1.5f) << swing;  // within a frame
    }
    runTo(0.6 * 4 + 0.3);  // half way through a swing
    EXPECT_GT(picture.LocalEulerAngles().z, 25.0f);
    EXPECT_LT(picture.LocalEulerAngles().z, 39.0f);
}

}  // namespace
