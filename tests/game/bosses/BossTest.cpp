/*
 * Checks a boss's hit flash, cannon, death and hull piece inside a small level that the fixture
 * builds anew for each test. SetUp prepares a bullet template, registers and loads the level, runs
 * one tick and only then looks up the boss and its gun. Tests fire single shots through the
 * animation callback, or start the fight with StartAggro and advance time with Seconds. Results
 * are read back from the components, from the engine's trace lines, or from the log the boss
 * double keeps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/bosses/Boss.h"
#include "game/bosses/BossShoot.h"
#include "game/bosses/Vehicle.h"
#include "game/core/GameLoop.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/EnemyAnimationCallback.h"
#include "game/player/Player.h"
#include "game/pools/PoolPresenter.h"
#include "tests/game/GameTestSupport.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using game::test::Set;

// A boss that notes the hits its pieces hand it.
class NotingBoss : public Boss {
    QUIVER_COMPONENT(NotingBoss)

public:
    // Records the call without passing it to Boss, so a forwarded hit changes nothing but the log.
    // A call with 7 and false becomes "damage 7 plain".
    void GetDamage(int damage, bool byArrow) override {
        log.push_back("damage " + std::to_string(damage) + (byArrow ? " arrow" : " plain"));
    }
    // The cast drops the fraction of the time, so 3.0 is logged as 3 and 2.9 would be logged as 2.
    // Tests that compare the log need whole seconds.
    void Freeze(float time, bool byArrow) override {
        log.push_back("freeze " + std::to_string(static_cast<int>(time)) + (byArrow ? " arrow" : " plain"));
    }
    std::vector<std::string> log;
};

// The hero 10 m ahead of a boss with a cannon, a hull piece and two meshes (one rigid, one
// skinned); the bullet pool is ready.
class BossTest : public ::testing::Test {
protected:
    // The names given here let a test tell which material the hit material was copied from. The
    // bullet template lives in the templates scene, a fixture member, so the reference the level
    // builder captures stays valid after SetUp returns.
    void SetUp() override {
        baseMat->SetName("Base");
        skin->SetName("Skin");
        engine::GameObject& bulletTemplate = templates.CreateGameObject("Bullet");
        bulletTemplate.AddComponent<engine::Rigidbody>().SetUseGravity(false);
        Bullet& bullet = bulletTemplate.AddComponent<Bullet>();
        Set(bullet, "_speed", 30.0f);
        run.engine.Scenes().RegisterScene("level", [this, &bullet](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            BuildHero(scene);
            PoolPresenter& pools = scene.CreateGameObject("Pools").AddComponent<PoolPresenter>();
            Set(pools, "enemyBullet", engine::Ref<Bullet>(&bullet));
            BuildBoss(scene);
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
        engine::GameObject* object = run.engine.Scenes().FindGameObject("Boss");
        boss = object->GetComponent<NotingBoss>();
        shoot = object->GetComponent<BossShoot>();
    }

    // In world space the hit point is at (0, 1.5, 10) and the single miss point at (3, 1.5, 10).
    // The 3 m between them lets a test tell an aimed hit from a miss by position alone.
    void BuildHero(engine::Scene& scene) {
        engine::GameObject& hero = scene.CreateGameObject("Hero");
        hero.GetTransform().SetPosition({0, 0, 10});
        Player& player = hero.AddComponent<Player>();
        engine::GameObject& hit = scene.CreateGameObject("HitPoint", &hero.GetTransform());
        hit.GetTransform().SetLocalPosition({0, 1.5f, 0});
        engine::GameObject& miss = scene.CreateGameObject("MissPoint", &hero.GetTransform());
        miss.GetTransform().SetLocalPosition({3, 1.5f, 0});
        Set(player, "_hitPoint", engine::Ref<engine::Transform>(&hit.GetTransform()));
        Set(player, "_missPoints", std::vector<engine::Ref<engine::Transform>>{&miss.GetTransform()});
    }

    void BuildBoss(engine::Scene& scene) {
        engine::GameObject& root = scene.CreateGameObject("Boss");
        NotingBoss& noting = root.AddComponent<NotingBoss>();
        engine::GameObject& model = scene.CreateGameObject("Model", &root.GetTransform());
        // The controller has one Idle state without a clip and no transitions. Tests can therefore
        // look at the Shoot trigger directly, and they make the shots themselves by calling the
        // callback on the same object.
        auto controller = std::make_shared<engine::AnimatorController>("Cannon");
        controller->AddTrigger("Shoot");
        const int layer = controller->AddLayer("Base");
        controller->AddState(layer, "Idle", nullptr);
        controller->SetDefaultState(layer, "Idle");
        engine::Animator& animator = model.AddComponent<engine::Animator>();
        animator.SetController(controller);
        EnemyAnimationCallback& callback = model.AddComponent<EnemyAnimationCallback>();
        engine::GameObject& body = scene.CreateGameObject("Body", &model.GetTransform());
        engine::MeshRenderer& mesh = body.AddComponent<engine::MeshRenderer>();
        mesh.SetSharedMaterial(paint);
        engine::GameObject& crew = scene.CreateGameObject("Crew", &model.GetTransform());
        engine::SkinnedMeshRenderer& skinned = crew.AddComponent<engine::SkinnedMeshRenderer>();
        skinned.SetSharedMaterial(skin);
        Set(noting, "baseMat", baseMat);
        Set(noting, "_playerModel", std::vector<engine::Ref<engine::MeshRenderer>>{&mesh});
        Set(noting, "_playerModelSkinnedPart", std::vector<engine::Ref<engine::SkinnedMeshRenderer>>{&skinned});
        Set(noting, "_hitColor", engine::Color{1, 0, 0, 1});
        // At 60 ticks a second this is 12 frames. The flash test picks its waits around this
        // value, so change them together.
        Set(noting, "hitColorTime", 0.2f);

        engine::GameObject& cannon = scene.CreateGameObject("Cannon", &root.GetTransform());
        cannon.GetTransform().SetPosition({0, 2, 0});
        // The root stands at the origin, so the muzzle ends up at (0, 2, 1), one unit in front of
        // the cannon, and moves with it when the cannon turns.
        engine::GameObject& muzzle = scene.CreateGameObject("Muzzle", &cannon.GetTransform());
        muzzle.GetTransform().SetLocalPosition({0, 0, 1});
        BossShoot& gun = root.AddComponent<BossShoot>();
        Set(gun, "_cannon", engine::Ref<engine::GameObject>(&cannon));
        Set(gun, "_bulletSpawn", engine::Ref<engine::Transform>(&muzzle.GetTransform()));
        Set(gun, "_animator", engine::Ref<engine::Animator>(&animator));
        Set(gun, "_enemyAnimationCallback", engine::Ref<EnemyAnimationCallback>(&callback));

        engine::GameObject& hull = scene.CreateGameObject("Hull", &root.GetTransform());
        hull.AddComponent<engine::BoxCollider>().SetSize({2, 1, 3});
        Set(hull.AddComponent<Vehicle>(), "_boss", engine::Ref<Boss>(&noting));
    }

    // Returning the base Renderer lets one helper serve both the rigid and the skinned mesh. The
    // path must exist, since the result is dereferenced unchecked.
    engine::Renderer& Mesh(const char* path) {
        return *run.engine.Scenes().FindGameObject(path)->GetComponent<engine::Renderer>();
    }
    EnemyAnimationCallback& Callback() {
        return *run.engine.Scenes().FindGameObject("Boss/Model")->GetComponent<EnemyAnimationCallback>();
    }
    engine::Animator& CannonAnimator() {
        return *run.engine.Scenes().FindGameObject("Boss/Model")->GetComponent<engine::Animator>();
    }
    // Counts in ticks of 1/60 s. Adding 0.5 rounds to the nearest frame, so a product just below a
    // whole number does not lose one: 0.1 s gives 6 ticks and 0.12 s gives 7.
    void Seconds(float seconds) {
        for (int frames = static_cast<int>(seconds * 60.0f + 0.5f); frames > 0; --frames) {
            run.engine.Tick();
        }
    }
    // Takes each BossShoot trace line as one shot, oldest first, since the trace was last cleared.
    std::vector<bool> Hits() const {
        std::vector<bool> hits;
        for (const auto& line : run.Lines("BossShoot")) {
            hits.push_back(line["hit"]);
        }
        return hits;
    }

    // Must stay the first member: the physics, the renderer and the templates scene are built from
    // its engine, and members are destroyed in reverse order, so the engine outlives them.
    game::test::TracedEngine run;
    engine::PhysicsWorld physics{run.engine};
    engine::RenderSystem render{run.engine};
    engine::Scene templates{run.engine, "templates", "", engine::Scene::State::Templates};
    std::shared_ptr<engine::Material> baseMat = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> paint = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> skin = std::make_shared<engine::Material>();
    NotingBoss* boss = nullptr;
    BossShoot* shoot = nullptr;
};

TEST_F(BossTest, AHitFlashesEveryMeshUntilItsOwnTimeEnds) {
    EXPECT_FALSE(boss->CanGetDamage());
    ASSERT_EQ(boss->NormalMat(), paint);
    EXPECT_EQ(boss->HitMat()->GetColor().r, 1.0f);
    EXPECT_EQ(boss->HitMat()->GetColor().g, 0.0f);
    EXPECT_EQ(boss->HitMat()->Name(), "Base");  // copied from the base material, not the paint

    boss->ShowHit();
    EXPECT_EQ(Mesh("Boss/Model/Body").GetSharedMaterial(), boss->HitMat());
    EXPECT_EQ(Mesh("Boss/Model/Crew").GetSharedMaterial(), boss->HitMat());
    Seconds(0.1f);
    boss->ShowHit();  // a second hit halfway: the first flash still ends at its own time
    // 6 and 7 ticks make 13, about 0.217 s after the first hit and just past the 0.2 s flash. Had
    // the second hit restarted the timer, the flash would last until 0.3 s and the next check
    // would fail.
    Seconds(0.12f);
    EXPECT_EQ(Mesh("Boss/Model/Body").GetSharedMaterial(), paint);
    // Both meshes get the normal material (the first rigid mesh's), the skinned one too.
    EXPECT_EQ(Mesh("Boss/Model/Crew").GetSharedMaterial(), paint);
}

// With a hit chance of 0 the cannon hits only after a run of misses; the run is its own count.
TEST_F(BossTest, TheCannonHitsAfterAtMostItsMaxMissesInARow) {
    struct Case {
        float hitChance;
        int maxMissCount;
        std::vector<bool> hits;
    };
    // With chance 0 and a limit of 5, five misses fill the count, the sixth shot must hit and the
    // count starts over, so shots 6 and 12 hit. With a limit of 0 no miss is allowed. Each list
    // has to end in a hit, or its leftover misses would shift the next case.
    const Case cases[] = {
        {0.0f, 5, {false, false, false, false, false, true, false, false, false, false, false, true}},
        {0.0f, 0, {true, true, true}},
        {1.0f, 5, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitChance);
        engine::Trace::ClearLines();
        Set(*shoot, "_hitChance", c.hitChance);
        Set(*shoot, "_maxMissCount", c.maxMissCount);  // each case begins after a hit: no misses counted
        for (size_t i = 0; i < c.hits.size(); ++i) {
            Callback().Shoot();
        }
        EXPECT_THAT(Hits(), ElementsAreArray(c.hits));
    }
    // A miss aims at a miss point, a hit at the hero's hit point; the cannon follows the aim.
    EXPECT_EQ(shoot->TargetPos(), Player::Existing()->HitPoint()->Position());
}

// The fixture leaves the chance and the limit unset, so the component's own defaults are tested.
// Expecting exactly 5 also requires at least one run to reach the limit.
TEST_F(BossTest, WithTheDefaultChanceNoRunOfMissesIsLongerThanFive) {
    int longest = 0;
    for (int shot = 0; shot < 300; ++shot) {
        Callback().Shoot();
        longest = std::max(longest, shoot->MissCount());
    }
    EXPECT_EQ(longest, 5);
    int hits = 0;
    for (bool hit : Hits()) {
        hits += hit;
    }
    // A hit at least every sixth shot already gives 50 in 300, so only more than 50 shows that the
    // chance itself works.
    EXPECT_GT(hits, 300 / 6);  // the chance adds hits on top of the guaranteed ones
}

// StopShoot is final: a second StartAggro leaves the loop off, though ShootStarted stays true. The
// turning is checked after the stop, so it must not depend on the loop.
TEST_F(BossTest, TheCannonStartsOnAggroStopsForGoodAndTurnsToItsAim) {
    boss->StartAggro();
    EXPECT_TRUE(shoot->IsLooping());
    EXPECT_TRUE(CannonAnimator().IsTriggerSet("Shoot"));  // the first trigger comes at once
    shoot->StopShoot();
    EXPECT_FALSE(shoot->IsLooping());
    boss->StartAggro();
    EXPECT_FALSE(shoot->IsLooping());
    EXPECT_TRUE(shoot->ShootStarted());

    // The cannon looks one unit below its aim point, from wherever it stands.
    Seconds(2.0f);
    const engine::Transform& cannon = shoot->Cannon()->GetTransform();
    // Raising the start point by one lowers the view by one. For an aim at (0, 1.5, 10) from a
    // cannon at (0, 2, 0) the direction is (0, -1.5, 10). The 0.999 limit allows about 2.6
    // degrees, while leaving out the offset would be off by about 5.7.
    const glm::vec3 wanted = glm::normalize(shoot->TargetPos() - (cannon.Position() + glm::vec3(0, 1, 0)));
    EXPECT_GT(glm::dot(cannon.Forward(), wanted), 0.999f);
}

TEST_F(BossTest, TheLoopEndsAtItsNextStepOnceTheCannonIsOff) {
    boss->StartAggro();
    shoot->Cannon()->SetActive(false);
    // Switching the cannon off does not end the loop by itself; the loop notices at its next step.
    // That step must fall between tick 174 and tick 186, about 3 s after the start.
    Seconds(2.9f);
    EXPECT_TRUE(shoot->IsLooping());
    Seconds(0.2f);
    EXPECT_FALSE(shoot->IsLooping());
}

// No tick runs between the calls, so the cannon has to stop inside Dead itself. The exact event
// list also means that StartAggro records nothing under the Boss tag.
TEST_F(BossTest, TheBossDiesOnceAndItsDeathStopsTheCannon) {
    boss->StartAggro();
    boss->Dead();
    EXPECT_FALSE(shoot->IsLooping());
    EXPECT_THAT(run.Events("Boss"), ElementsAre("Dead"));
    boss->Dead();
    EXPECT_THAT(run.Events("Boss"), ElementsAre("Dead"));
}

// Every hit on a piece reaches the boss as one plain hit; a freeze keeps its time and source.
TEST_F(BossTest, AVehiclePieceHandsItsHitsToTheBoss) {
    Vehicle& hull = *run.engine.Scenes().FindGameObject("Boss/Hull")->GetComponent<Vehicle>();
    IDamagable& damagable = hull;
    IFreeze& freezable = hull;
    // The amount 7 is kept but the arrow flag is dropped. A critical hit brings no amount and
    // arrives as 1.
    damagable.GetDamage(7, true);
    damagable.GetCriticalDamage(true);
    freezable.Freeze(3.0f, true);
    freezable.Freeze(2.0f, false);
    EXPECT_THAT(boss->log, ElementsAre("damage 7 plain", "damage 1 plain", "freeze 3 arrow", "freeze 2 plain"));

    Set(hull, "_boss", engine::Ref<Boss>());
    damagable.GetDamage(1, true);  // a piece of no boss takes hits and passes nothing on
    EXPECT_EQ(boss->log.size(), 4u);
}

}  // namespace
