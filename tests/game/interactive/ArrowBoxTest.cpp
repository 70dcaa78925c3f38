#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/aggressors/AggressorWave.h"
#include "game/interactive/ArrowBox.h"
#include "game/interactive/Fire.h"
#include "game/player/WeaponType.h"
#include "game/waves/WaveController.h"
#include "tests/game/interactive/InteractiveLevelFixture.h"

namespace {

using ArrowBoxTest = game::test::InteractiveLevelFixture;

TEST_F(ArrowBoxTest, OnlyAnArrowOpensACrateWhichGivesItsBowAndWakesItsWave) {
    ArrowBox& crate = *Find("Waves/Fight/Crate")->GetComponent<ArrowBox>();
    crate.GetDamage(5, false);  // a blast
    crate.Freeze(3, false);     // a freezing burst
    run.engine.Tick();
    ASSERT_NE(Find("Waves/Fight/Crate"), nullptr);
    auto& wave = static_cast<AggressorWave&>(*WaveController::Instance()->Waves()[1]);
    EXPECT_FALSE(wave.FightStarted());

    crate.GetDamage(1, true);
    run.engine.Tick();
    EXPECT_EQ(Find("Waves/Fight/Crate"), nullptr);
    EXPECT_TRUE(wave.FightStarted());  // the wave's idle enemies wake
    const engine::GameObject* bow = Find("Hero")->GetComponent<PlayerShoot>()->ActiveWeapon();
    ASSERT_NE(bow, nullptr);
    EXPECT_EQ(bow->Name(), "FireBow");  // the hero holds the crate's bow
}

// A burning area harms what it touches, but only an arrow opens a crate.
TEST_F(ArrowBoxTest, AFireAreaSetsOffDynamiteButOpensNoCrate) {
    engine::GameObject& fire = run.engine.Scenes().ActiveScene().CreateGameObject("Fire");
    fire.GetTransform().SetPosition({0, 0, 10});
    engine::Rigidbody& body = fire.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    engine::BoxCollider& area = fire.AddComponent<engine::BoxCollider>();
    area.SetSize({2, 2, 22});  // from the crate at the origin to the first stick at z = 20
    area.SetIsTrigger(true);
    fire.AddComponent<Fire>();
    for (int frame = 0; frame < 5; ++frame) {
        run.engine.Tick();
    }
    EXPECT_FALSE(run.Lines("Dynamite").empty());
    EXPECT_NE(Find("Waves/Fight/Crate"), nullptr);
    EXPECT_TRUE(run.Lines("ArrowBox").empty());
}

}  // namespace
