/*
 * Plays crates, breakables and dynamite against one small level with a hero, two waves and two
 * sticks. The fixture builds the level and ticks once, so the tests start from a running scene.
 * They then call the damage and freeze methods directly, with a flag telling arrows from blasts,
 * and read the outcome from the scene, from wave state or from trace lines. Removed objects are
 * looked up after a further tick.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/aggressors/AggressorWave.h"
#include "game/core/GameLoop.h"
#include "game/interactive/InteractionObjects.h"
#include "game/player/Player.h"
#include "game/player/PlayerShoot.h"
#include "game/projectiles/Explosions.h"
#include "game/waves/StartWave.h"
#include "game/waves/WaveController.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

class InteractionObjectsTest : public ::testing::Test {
protected:
    InteractionObjectsTest() {
        // Captures this because the sticks need the blast member, which is read when the builder
        // runs, not when it is registered.
        run.engine.Scenes().RegisterScene("level", [this](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            engine::GameObject& hero = scene.CreateGameObject("Hero");
            hero.AddComponent<Player>();
            hero.AddComponent<PlayerShoot>();
            engine::GameObject& waves = scene.CreateGameObject("Waves");
            waves.AddComponent<WaveController>();
            Set(scene.CreateGameObject("Start", &waves.GetTransform()).AddComponent<StartWave>(), "_immediatelyStart", true);
            engine::GameObject& fight = scene.CreateGameObject("Fight", &waves.GetTransform());
            // Keeps the fight from beginning by itself, so that opening the crate is what wakes
            // the wave.
            Set(fight.AddComponent<AggressorWave>(), "_startAtGetFightingStance", false);
            scene.CreateGameObject("Guard", &fight.GetTransform()).AddComponent<Aggressor>();
            engine::GameObject& crate = scene.CreateGameObject("Crate", &fight.GetTransform());
            crate.AddComponent<engine::BoxCollider>();
            Set(crate.AddComponent<ArrowBox>(), "_weaponType", WeaponType::Fire);
            // Gives "Dynamite0" at x = 0 and "Dynamite3" at x = 3, the names the tests look up. At
            // z = 20 they stand well away from the crate at the origin.
            for (const float x : {0.0f, 3.0f}) {
                engine::GameObject& stick = scene.CreateGameObject("Dynamite" + std::to_string(static_cast<int>(x)));
                stick.GetTransform().SetPosition({x, 0, 20});
                stick.AddComponent<engine::BoxCollider>();
                Set(stick.AddComponent<Dynamite>(), "_explose", engine::Ref<Explose>(blast));
            }
            return true;
        });
        // Has to come before LoadScene: the builder copies this pointer into both sticks, and it
        // would still be null otherwise.
        blast = &templates.CreateGameObject("Blast").AddComponent<Explose>();
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
    }
    engine::GameObject* Find(const char* path) { return run.engine.Scenes().FindGameObject(path); }

    // The order of these members matters. The physics world and the template scene are built from
    // run.engine, so they come after it and are destroyed before it.
    game::test::TracedEngine run;
    engine::PhysicsWorld physics{run.engine};
    // Holds the blast apart from the level, so it isn't among the objects that the level's own
    // builder creates.
    engine::Scene templates{run.engine, "templates", "", engine::Scene::State::Templates};
    Explose* blast = nullptr;
};

TEST_F(InteractionObjectsTest, OnlyAnArrowOpensACrateWhichGivesItsBowAndWakesItsWave) {
    ArrowBox& crate = *Find("Waves/Fight/Crate")->GetComponent<ArrowBox>();
    // Both calls pass false, meaning no arrow, and the tick gives a wrongly opened crate time to
    // vanish before the check.
    crate.GetDamage(5, false);  // a blast
    crate.Freeze(3, false);     // a freezing burst
    run.engine.Tick();
    ASSERT_NE(Find("Waves/Fight/Crate"), nullptr);
    // Index 1 is the fight, as the start wave was created first under the same parent. The cast is
    // unchecked, so reordering the waves in the fixture would break it.
    auto& wave = static_cast<AggressorWave&>(*WaveController::Instance()->Waves()[1]);
    EXPECT_FALSE(wave.FightStarted());

    crate.GetDamage(1, true);
    run.engine.Tick();
    EXPECT_EQ(Find("Waves/Fight/Crate"), nullptr);
    EXPECT_TRUE(wave.FightStarted());  // the wave's idle enemies wake
    // The trace line carries the weapon as a number, hence the cast. at(0) throws if no line was
    // written, which fails the test.
    EXPECT_EQ(run.Lines("ArrowBox").at(0)["weapon"], static_cast<int>(WeaponType::Fire));
}

TEST_F(InteractionObjectsTest, ABreakableThatArrowsCannotBreakGivesWayToABlast) {
    engine::Scene& scene = run.engine.Scenes().ActiveScene();
    engine::GameObject& vase = scene.CreateGameObject("Vase");
    engine::GameObject& whole = scene.CreateGameObject("Whole", &vase.GetTransform());
    engine::GameObject& shards = scene.CreateGameObject("Shards", &vase.GetTransform());
    // Hidden at first, so that its being active at the end shows the swap took place.
    shards.SetActive(false);
    BreakableObject& breakable = vase.AddComponent<BreakableObject>();
    Set(breakable, "_object", engine::Ref<engine::GameObject>(&whole));
    Set(breakable, "_brokenObject", engine::Ref<engine::GameObject>(&shards));
    Set(breakable, "_canDestroyByBullet", false);
    int destroyed = 0;
    breakable.OnDestroy.Subscribe(nullptr, [&destroyed] { ++destroyed; });
    // Neither arrow call may raise the event or hide the whole model; the blast of 5 below must do
    // both, once.
    breakable.GetDamage(1, true);
    breakable.Freeze(3, true);
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(whole.ActiveSelf());
    breakable.GetDamage(5, false);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(whole.ActiveSelf());
    EXPECT_TRUE(shards.ActiveSelf());
}

TEST_F(InteractionObjectsTest, DynamiteSetsOffDynamiteInTheSameFrameEachOnce) {
    Find("Dynamite0")->GetComponent<Dynamite>()->GetDamage(1, true);
    // Counted before any tick, which is what proves the same frame. A stick set off again by its
    // neighbour's blast would push the count above 2.
    EXPECT_EQ(run.Lines("Dynamite").size(), 2u);  // the second went off within the first's blast
    EXPECT_EQ(run.Lines("Explose").size(), 2u);
    run.engine.Tick();
    EXPECT_EQ(Find("Dynamite0"), nullptr);
    EXPECT_EQ(Find("Dynamite3"), nullptr);
}

}  // namespace
