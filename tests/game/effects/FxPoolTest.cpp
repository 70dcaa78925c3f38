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

// A level whose effects presenter pools a short hit, a longer burst and an endless smoke, and
// whose player shot flash never stops by itself either.
class FxPoolTest : public ::testing::Test {
protected:
    FxPoolTest() {
        engine::ParticleSystem* shortHit = Effect("Hit", 0.3f, false, PoolType::EnemyHit);
        engine::ParticleSystem* longBurst = Effect("Burst", 1.2f, false, PoolType::IceBox);
        engine::ParticleSystem* endless = Effect("Smoke", 1.0f, true, PoolType::FireBox);
        engine::ParticleSystem* flash = Effect("Flash", 1.0f, true, PoolType::PlayerShoot);
        run.engine.Scenes().RegisterScene("level", [=](engine::Scene& scene, std::string&) {
            FxPresenter& presenter = scene.CreateGameObject("Effects").AddComponent<FxPresenter>();
            Set(presenter, "enemyHitFx", FxPoolData{shortHit, 1});
            Set(presenter, "iceBoxFx", FxPoolData{longBurst, 1});
            Set(presenter, "fireBoxFx", FxPoolData{endless, 1});
            Set(presenter, "playerShootFx", FxPoolData{flash, 1});
            scene.CreateGameObject("Bow");
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
    }

    engine::ParticleSystem* Effect(const char* name, float duration, bool looping, PoolType pool) {
        engine::GameObject& object = templates.CreateGameObject(name);
        engine::ParticleSystem& particles = object.AddComponent<engine::ParticleSystem>();
        Set(particles, "duration", duration);
        Set(particles, "looping", looping);
        Set(particles, "emissionRate", 0.0f);
        Set(particles, "startLifetime", engine::RandomRange{0.05f, 0.05f});
        Set(object.AddComponent<FxPool>(), "poolType", pool);
        return &particles;
    }
    std::vector<int> DespawnFrames(const char* pool) const {
        std::vector<int> frames;
        for (const auto& line : run.Lines("PoolManager")) {
            if (line["event"] == "Despawn" && line["pool"] == pool) {
                frames.push_back(line["frame"]);
            }
        }
        return frames;
    }
    void Frames(int frames) {
        for (; frames > 0; --frames) {
            run.engine.Tick();
        }
    }

    game::test::TracedEngine run;
    engine::Scene templates{run.engine, "templates", "", engine::Scene::State::Templates};
    engine::RenderSystem render{run.engine};  // particles advance
};

// Effects go back to their pools by themselves, at the first one-second check after they stopped;
// one that never stops stays out.
TEST_F(FxPoolTest, EffectsReturnToTheirPoolAtTheCheckAfterTheyStop) {
    FxPresenter& presenter = *FxPresenter::Instance();
    presenter.SpawnEnemyHitFx({0, 0, 0}, glm::quat(1, 0, 0, 0));
    presenter.SpawnIceBoxFx({0, 0, 0}, glm::quat(1, 0, 0, 0));
    presenter.SpawnFireBoxFx({0, 0, 0}, glm::quat(1, 0, 0, 0));
    const int spawned = static_cast<int>(run.engine.GetTime().FrameCount());
    Frames(60 * 4);
    ASSERT_EQ(DespawnFrames("EnemyHit").size(), 1u);
    ASSERT_EQ(DespawnFrames("IceBox").size(), 1u);
    EXPECT_NEAR(DespawnFrames("EnemyHit")[0] - spawned, 60, 1);   // stopped at 0.35 s: the 1 s check
    EXPECT_NEAR(DespawnFrames("IceBox")[0] - spawned, 120, 1);    // stopped at 1.25 s: the 2 s check
    EXPECT_TRUE(DespawnFrames("FireBox").empty());
}

// A shot flash rides on the bow; a bow put away (a crate gave another) takes the flash's check
// with it, so the flash goes back to its pool at once and is not brought back with the bow.
TEST_F(FxPoolTest, AnEffectWhoseParentIsSwitchedOffGoesBackToItsPool) {
    engine::GameObject& bow = *run.engine.Scenes().FindGameObject("Bow");
    engine::Transform* flash = FxPresenter::Instance()->SpawnPlayerShootFx({0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(flash, nullptr);
    flash->SetParent(&bow.GetTransform(), true);
    Frames(2);
    bow.SetActive(false);
    EXPECT_EQ(DespawnFrames("PlayerShoot").size(), 1u);
    EXPECT_NE(flash->Parent(), &bow.GetTransform());
    bow.SetActive(true);
    EXPECT_FALSE(flash->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(FxPresenter::Instance()->SpawnPlayerShootFx({0, 0, 0}, glm::quat(1, 0, 0, 0)), flash);
}

}  // namespace
