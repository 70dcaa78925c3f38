#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/effects/FxPool.h"
#include "game/effects/FxPresenter.h"
#include "game/pools/PoolManager.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// Effects go back to their pools by themselves, at the first one-second check after they stopped;
// one that never stops stays out.
TEST(FxPoolTest, EffectsReturnToTheirPoolAtTheCheckAfterTheyStop) {
    game::test::TracedEngine run;
    engine::Scene templates(run.engine, "templates", "", engine::Scene::State::Templates);
    auto effect = [&templates](const char* name, float duration, bool looping, PoolType pool) {
        engine::GameObject& object = templates.CreateGameObject(name);
        engine::ParticleSystem& particles = object.AddComponent<engine::ParticleSystem>();
        Set(particles, "duration", duration);
        Set(particles, "looping", looping);
        Set(particles, "emissionRate", 0.0f);
        Set(particles, "startLifetime", engine::RandomRange{0.05f, 0.05f});
        Set(object.AddComponent<FxPool>(), "poolType", pool);
        return &particles;
    };
    engine::ParticleSystem* shortHit = effect("Hit", 0.3f, false, PoolType::EnemyHit);
    engine::ParticleSystem* longBurst = effect("Burst", 1.2f, false, PoolType::IceBox);
    engine::ParticleSystem* endless = effect("Smoke", 1.0f, true, PoolType::FireBox);
    run.engine.Scenes().RegisterScene("level", [&](engine::Scene& scene, std::string&) {
        FxPresenter& presenter = scene.CreateGameObject("Effects").AddComponent<FxPresenter>();
        Set(presenter, "enemyHitFx", FxPoolData{shortHit, 1});
        Set(presenter, "iceBoxFx", FxPoolData{longBurst, 1});
        Set(presenter, "fireBoxFx", FxPoolData{endless, 1});
        return true;
    });
    run.engine.Scenes().LoadScene("level");
    engine::RenderSystem render(run.engine);  // particles advance
    run.engine.Tick();
    FxPresenter& presenter = *FxPresenter::Instance();
    presenter.SpawnEnemyHitFx({0, 0, 0}, glm::quat(1, 0, 0, 0));
    presenter.SpawnIceBoxFx({0, 0, 0}, glm::quat(1, 0, 0, 0));
    presenter.SpawnFireBoxFx({0, 0, 0}, glm::quat(1, 0, 0, 0));
    auto despawnFrames = [&run](const char* pool) {
        std::vector<int> frames;
        for (const auto& line : run.Lines("PoolManager")) {
            if (line["event"] == "Despawn" && line["pool"] == pool) {
                frames.push_back(line["frame"]);
            }
        }
        return frames;
    };
    const int spawned = static_cast<int>(run.engine.GetTime().FrameCount());
    for (int frame = 0; frame < 60 * 4; ++frame) {
        run.engine.Tick();
    }
    ASSERT_EQ(despawnFrames("EnemyHit").size(), 1u);
    ASSERT_EQ(despawnFrames("IceBox").size(), 1u);
    EXPECT_NEAR(despawnFrames("EnemyHit")[0] - spawned, 60, 1);   // stopped at 0.35 s: the 1 s check
    EXPECT_NEAR(despawnFrames("IceBox")[0] - spawned, 120, 1);    // stopped at 1.25 s: the 2 s check
    EXPECT_TRUE(despawnFrames("FireBox").empty());
}

}  // namespace
