#include <gtest/gtest.h>

#include "game/aggressors/AggressorWave.h"
#include "game/interactive/ArrowBox.h"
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
    EXPECT_EQ(run.Lines("ArrowBox").at(0)["weapon"], static_cast<int>(WeaponType::Fire));
}

}  // namespace
