/*
 * Shoots a fire arrow at an enemy, then another at a plain crate, and compares what each target
 * logged: burning alone for the enemy, damage and then burning for the crate.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/enemies/EnemyPart.h"
#include "game/projectiles/FireArrow.h"
#include "tests/game/projectiles/SpecialArrowFixture.h"

namespace {

using game::test::Target;
using FireArrowTest = game::test::SpecialArrowFixture;

TEST_F(FireArrowTest, AFireArrowBurnsAnEnemyWithoutDamageAndDamagesOtherThings) {
    engine::GameObject& head = Block("Enemy", {0, 1, 10});
    Target& enemy = head.AddComponent<Target>();
    // This component is the only thing that sets the enemy apart from the crate, since both carry
    // the same Target.
    head.AddComponent<EnemyPart>();
    Target& crate = Block("Crate", {6, 1, 10}).AddComponent<Target>();

    Shoot<FireArrow>({0, 1, 10});
    Frames(30);
    EXPECT_THAT(enemy.log, ::testing::ElementsAre("burn 3"));
    Frames(60);
    const auto lines = run.Lines("Arrow");  // lingers the hero's look time (45 frames) in the enemy
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(static_cast<int>(lines[1]["frame"]) - static_cast<int>(lines[0]["frame"]), 45, 1);
    Shoot<FireArrow>({6, 1, 10});
    Frames(40);
    EXPECT_THAT(crate.log, ::testing::ElementsAre("damage 1 arrow", "burn 3"));
}

}  // namespace
