#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/aggressors/Aggressor.h"
#include "game/aggressors/AggressorWave.h"
#include "game/core/GameLoop.h"
#include "game/player/Control.h"
#include "game/player/ControlSystem.h"
#include "game/player/Player.h"
#include "game/player/PlayerShoot.h"
#include "game/projectiles/Arrow.h"
#include "game/waves/WaveController.h"
#include "tests/game/GameTestSupport.h"

namespace {

// A target that takes arrows and counts them.
class RangeTarget : public engine::Component, public IDamagable {
    QUIVER_COMPONENT(RangeTarget)

public:
    void GetDamage(int, bool) override { ++hits; }
    void GetCriticalDamage(bool) override {}
    int hits = 0;
};

using game::test::Set;

constexpr int TARGET_LAYER = 8;
constexpr int GEAR_LAYER = 11;

// A range: the hero at the origin with a camera pivot looking down +Z, his bow, an arrow
// template, and a target 15 m ahead on the target layer (or nothing, or only scenery).
class PlayerShootTest : public ::testing::Test {
protected:
    enum class Ahead { Target, Scenery, Nothing, TargetBehindGear };

    // With `waves`, the target is the one aggressor of the first of two fighting waves, and a
    // second wave further on holds one more.
    void Build(Ahead ahead, bool waves = false) {
        run.engine.Scenes().RegisterScene("range", [this, ahead, waves](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            scene.CreateGameObject("Control").AddComponent<Control>();
            engine::GameObject& heroObject = scene.CreateGameObject("Hero");
            engine::GameObject& body = scene.CreateGameObject("Body", &heroObject.GetTransform());
            engine::GameObject& pivot = scene.CreateGameObject("Pivot", &heroObject.GetTransform());
            pivot.GetTransform().SetLocalPosition({0, 1.5f, 0});
            engine::GameObject& spawn = scene.CreateGameObject("Spawn", &body.GetTransform());
            spawn.GetTransform().SetLocalPosition({0.3f, 1.4f, 0.5f});
            ControlSystem& control = scene.CreateGameObject("ControlSystem").AddComponent<ControlSystem>();
            Set(control, "holder", engine::Ref<engine::Transform>(&pivot.GetTransform()));
            Set(control, "_lerpSpeed", 10.0f);

            Player& hero = heroObject.AddComponent<Player>();
            Set(hero, "_playerBody", engine::Ref<engine::Transform>(&body.GetTransform()));
            PlayerShoot& shoot = heroObject.AddComponent<PlayerShoot>();
            WeaponData common;
            common.BulletSpawn = &spawn.GetTransform();
            common.Bullet = &ArrowTemplate();
            common.ReloadTime = 0.6f;
            common.BulletSpeed = 30.0f;
            Set(shoot, "_commonWeapon", common);
            Set(shoot, "_controlSystem", engine::Ref<ControlSystem>(&control));
            Set(shoot, "_lookTransform", engine::Ref<engine::Transform>(&pivot.GetTransform()));
            Set(shoot, "_layerMask", engine::LayerMask{1u << TARGET_LAYER});
            Set(shoot, "_sightMask", engine::LayerMask{1u << 0});

            engine::GameObject* block = nullptr;
            if (ahead != Ahead::Nothing) {
                block = &scene.CreateGameObject("Block");
                block->GetTransform().SetPosition({0, 1.5f, 15});
                block->AddComponent<engine::BoxCollider>().SetSize({3, 3, 1});
                if (ahead == Ahead::TargetBehindGear) {
                    // An enemy's gun held before him, on a layer that neither aims nor blocks.
                    engine::GameObject& gear = scene.CreateGameObject("Gear");
                    gear.SetLayer(GEAR_LAYER);
                    gear.GetTransform().SetPosition({0, 1.5f, 14});
                    gear.AddComponent<engine::BoxCollider>().SetSize({1, 1, 0.2f});
                }
                if (ahead == Ahead::Target || ahead == Ahead::TargetBehindGear) {
                    block->SetLayer(TARGET_LAYER);
                    target = &block->AddComponent<RangeTarget>();
                    block->AddComponent<Aggressor>();
                }
            }
            if (waves) {
                engine::GameObject& controller = scene.CreateGameObject("Waves");
                controller.AddComponent<WaveController>();
                engine::GameObject& here = scene.CreateGameObject("Here", &controller.GetTransform());
                here.AddComponent<AggressorWave>();
                block->GetTransform().SetParent(&here.GetTransform(), true);
                engine::GameObject& further = scene.CreateGameObject("Further", &controller.GetTransform());
                further.AddComponent<AggressorWave>();
                scene.CreateGameObject("Far enemy", &further.GetTransform()).AddComponent<Aggressor>();
            }
            return true;
        });
        run.engine.Scenes().LoadScene("range");
        run.engine.Tick();
        hero = Player::Instance();
        shoot = hero->GetGameObject().GetComponent<PlayerShoot>();
    }

    // The arrow template lives outside the level, as content templates do.
    Arrow& ArrowTemplate() {
        engine::GameObject& object = templates.CreateGameObject("Arrow");
        auto& body = object.AddComponent<engine::Rigidbody>();
        body.SetUseGravity(false);
        object.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
        return object.AddComponent<Arrow>();
    }

    void Touch(const std::string& timeline) {
        std::string error;
        auto parsed = engine::InputTimeline::Parse(timeline, "test", error);
        ASSERT_TRUE(parsed) << error;
        input.SetTimeline(std::move(*parsed));
    }
    void RunFrames(int frames) {
        for (; frames > 0; --frames) {
            run.engine.Tick();
        }
    }
    std::vector<int> ShotFrames() const {
        std::vector<int> frames;
        for (const auto& line : run.Lines("PlayerShoot")) {
            frames.push_back(line["frame"]);
        }
        return frames;
    }

    game::test::TracedEngine run;
    engine::PhysicsWorld physics{run.engine};
    engine::InputSystem input{run.engine};
    engine::Scene templates{run.engine, "templates", "", engine::Scene::State::Templates};
    Player* hero = nullptr;
    PlayerShoot* shoot = nullptr;
    RangeTarget* target = nullptr;
};

TEST_F(PlayerShootTest, AHeldFingerFiresAfterTheReadyDelayThenOncePerReload) {
    Build(Ahead::Target);
    Touch(R"([{"frame": 5, "touch": "Began", "position": [0.5, 0.5]}])");
    RunFrames(200);
    const std::vector<int> shots = ShotFrames();
    ASSERT_GE(shots.size(), 4u);
    // Down at frame 5: ready 0.2 real seconds (12 frames) later, then one shot per 0.6 s (36).
    EXPECT_NEAR(shots[0], 5 + 12, 1);
    for (size_t i = 1; i < shots.size(); ++i) {
        EXPECT_NEAR(shots[i] - shots[i - 1], 36, 1);
    }
    EXPECT_GE(target->hits, 3);
    EXPECT_TRUE(shoot->IsAiming());
    EXPECT_EQ(run.Lines("PlayerShoot")[0]["weapon"], "Common");
}

// A tap shorter than the ready delay: the finger is up before the hero is ready, so the delay is
// called off and nothing ever fires.
TEST_F(PlayerShootTest, ATapShorterThanTheReadyDelayNeverFires) {
    Build(Ahead::Target);
    Touch(R"([{"frame": 5, "touch": "Began", "position": [0.5, 0.5]},
              {"frame": 9, "touch": "Ended"}])");
    RunFrames(120);
    EXPECT_TRUE(ShotFrames().empty());
    EXPECT_FALSE(hero->ReadyToShoot());
    EXPECT_FALSE(shoot->InFightingStance());
}

// A beaten target is no longer aimed at while the finger stays down, but the arrow already on its
// way still strikes it.
TEST_F(PlayerShootTest, ADeadTargetIsNotFiredAtButTheArrowInFlightStillHits) {
    Build(Ahead::Target);
    Touch(R"([{"frame": 5, "touch": "Began", "position": [0.5, 0.5]}])");
    for (int frame = 0; frame < 30 && ShotFrames().empty(); ++frame) {
        RunFrames(1);
    }
    ASSERT_EQ(ShotFrames().size(), 1u);
    target->GetGameObject().GetComponent<Aggressor>()->Dead();
    RunFrames(150);
    EXPECT_EQ(ShotFrames().size(), 1u);
    EXPECT_FALSE(shoot->IsAiming());
    EXPECT_EQ(target->hits, 1);
    EXPECT_NEAR(shoot->TargetPoint().z, 14.5f, 0.01f);  // it still stands in the way of the view
}

// Enemies of a wave further on die from afar: the held finger keeps its stance. The clearing of
// the wave the hero fights at ends it.
TEST_F(PlayerShootTest, OnlyTheCurrentWavesClearingEndsTheStance) {
    Build(Ahead::Target, true);
    WaveController& controller = *WaveController::Instance();
    controller.Waves()[0]->ActiveWave();
    Touch(R"([{"frame": 5, "touch": "Began", "position": [0.5, 0.5]}])");
    RunFrames(20);
    ASSERT_TRUE(hero->ReadyToShoot());
    engine::Engine::Current().Scenes().FindGameObject("Waves/Further/Far enemy")->GetComponent<Aggressor>()->Dead();
    RunFrames(2);
    EXPECT_EQ(run.Events("Wave").size(), 2u);  // Here activated, Further cleared
    EXPECT_TRUE(shoot->InFightingStance());
    EXPECT_TRUE(hero->ReadyToShoot());
    target->GetGameObject().GetComponent<Aggressor>()->Dead();
    EXPECT_FALSE(shoot->InFightingStance());
    EXPECT_FALSE(hero->ReadyToShoot());
}

TEST_F(PlayerShootTest, SlowMotionLeavesTheReloadAlone) {
    Build(Ahead::Target);
    run.engine.GetTime().SetTimeScale(0.5f);
    Touch(R"([{"frame": 5, "touch": "Began", "position": [0.5, 0.5]}])");
    RunFrames(150);
    const std::vector<int> shots = ShotFrames();
    ASSERT_GE(shots.size(), 3u);
    EXPECT_NEAR(shots[1] - shots[0], 36, 1);
    EXPECT_NEAR(shots[2] - shots[1], 36, 1);
}

TEST_F(PlayerShootTest, NoShotOnceTheLevelHasEnded) {
    Build(Ahead::Target);
    Touch(R"([{"frame": 5, "touch": "Began", "position": [0.5, 0.5]}])");
    RunFrames(30);
    ASSERT_EQ(ShotFrames().size(), 1u);
    GameLoop::Instance()->WinGame();
    RunFrames(200);  // the reload ends with CanShoot set again, but the level is over
    EXPECT_EQ(ShotFrames().size(), 1u);
}

TEST_F(PlayerShootTest, TheAimPointLiesOnSceneryOrTheRayLengthAheadAndSeesThroughGear) {
    struct Case {
        Ahead ahead;
        float expectedZ;
        bool aiming;
    };
    for (const Case testCase : {Case{Ahead::Scenery, 14.5f, false}, Case{Ahead::Nothing, 35.0f, false},
                                Case{Ahead::TargetBehindGear, 14.5f, true}}) {
        Build(testCase.ahead);
        RunFrames(2);
        EXPECT_EQ(shoot->IsAiming(), testCase.aiming);
        EXPECT_NEAR(shoot->TargetPoint().z, testCase.expectedZ, 0.01f);
        EXPECT_NEAR(shoot->TargetPoint().y, 1.5f, 0.01f);
    }
}

TEST_F(PlayerShootTest, ACanceledTouchLeavesTheStanceLikeALiftedFinger) {
    Build(Ahead::Nothing);
    Touch(R"([{"frame": 3, "touch": "Began", "position": [0.5, 0.5]},
              {"frame": 30, "touch": "Canceled"}])");
    RunFrames(20);
    EXPECT_TRUE(shoot->InFightingStance());
    EXPECT_TRUE(hero->ReadyToShoot());
    RunFrames(20);
    EXPECT_FALSE(shoot->InFightingStance());
    EXPECT_FALSE(hero->ReadyToShoot());
    EXPECT_EQ(run.Events("ControlSystem"), (std::vector<std::string>{"ToFightingStance", "OutFightingStance"}));
}

TEST_F(PlayerShootTest, DraggingTurnsTheViewWithinItsLimitsAndEdgeBandsKeepTurning) {
    Build(Ahead::Nothing);
    // A finger held still in the right-hand edge band: the yaw keeps growing to its limit.
    Touch(R"([{"frame": 3, "touch": "Began", "position": [0.97, 0.5]}])");
    RunFrames(60 * 8);
    const engine::Transform& pivot = *engine::Engine::Current().Scenes().FindGameObject("Hero/Pivot")->GetTransform().Parent()
                                          ->Find("Pivot");
    const glm::vec3 euler = pivot.LocalEulerAngles();
    EXPECT_NEAR(euler.y, 30.0f, 0.5f);  // rightY
    EXPECT_NEAR(euler.x, 0.0f, 0.5f);
}

}  // namespace
