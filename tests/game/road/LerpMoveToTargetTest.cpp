#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/player/ControlSystem.h"
#include "game/road/LerpMoveToTarget.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// The follower goes toward its target at its fast speed while the hero does not aim and at its
// slow one while he does, on real time: slow motion does not slow it.
TEST(LerpMoveToTarget, FollowsFastUntilTheHeroAimsAndSlowlyWhileHeDoesOnRealTime) {
    game::test::TracedEngine run;
    LerpMoveToTarget* follower = nullptr;
    ControlSystem* control = nullptr;
    run.engine.Scenes().RegisterScene("level", [&](engine::Scene& scene, std::string&) {
        control = &scene.CreateGameObject("Control").AddComponent<ControlSystem>();
        engine::GameObject& target = scene.CreateGameObject("Target");
        target.GetTransform().SetPosition({100, 0, 0});
        follower = &scene.CreateGameObject("Follower").AddComponent<LerpMoveToTarget>();
        Set(*follower, "_controlSystem", engine::Ref<ControlSystem>(control));
        Set(*follower, "_target", engine::Ref<engine::Transform>(&target.GetTransform()));
        Set(*follower, "_downSpeed", 1.0f);
        Set(*follower, "_upSpeed", 10.0f);
        return true;
    });
    run.engine.Scenes().LoadScene("level");
    run.engine.Tick();
    run.engine.GetTime().SetTimeScale(0.5f);
    const auto x = [&] { return follower->GetTransform().Position().x; };
    const auto second = [&] {
        const float from = x();
        for (int frame = 0; frame < 60; ++frame) {
            run.engine.Tick();
        }
        return x() - from;
    };
    EXPECT_NEAR(second(), 10.0f, 0.01f);
    control->ToFightingStance.Raise();
    EXPECT_NEAR(second(), 1.0f, 0.01f);
    control->OutFightingStance.Raise();
    EXPECT_NEAR(second(), 10.0f, 0.01f);
}

}  // namespace
