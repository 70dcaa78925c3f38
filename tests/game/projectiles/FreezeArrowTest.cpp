/*
 * Shoots a freeze arrow at a thin wall and checks that a block behind it is frozen but not
 * damaged, that a distant one is untouched, and that the burst is gone later.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObjects.h"
#include "game/projectiles/FreezeArrow.h"
#include "game/projectiles/FreezeExplose.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/projectiles/SpecialArrowFixture.h"

namespace {

using game::test::Set;
using game::test::Target;
using FreezeArrowTest = game::test::SpecialArrowFixture;

TEST_F(FreezeArrowTest, AFreezeArrowIntoAWallFreezesEverythingAroundButDamagesNothing) {
    Block("Wall", {0, 1, 10}, {6, 2, 0.5f});
    // Its front face is at z 11, behind the wall's back face at 10.25, so the arrow itself cannot
    // touch it and the entry must come from the burst.
    Target& near = Block("Near", {2, 1, 11.5f}, {1, 1, 1}).AddComponent<Target>();
    Target& far = Block("Far", {12, 1, 11.5f}, {1, 1, 1}).AddComponent<Target>();
    engine::GameObject& burstTemplate = templates.CreateGameObject("Burst");
    FreezeExplose& burst = burstTemplate.AddComponent<FreezeExplose>();
    configure = [&burst](Arrow& arrow) { Set(arrow, "_freezeExplose", engine::Ref<FreezeExplose>(&burst)); };
    Shoot<FreezeArrow>({0, 1, 10});
    Frames(30);
    EXPECT_THAT(near.log, ::testing::ElementsAre("freeze 3 burst"));
    EXPECT_TRUE(far.log.empty());
    Frames(90);  // the burst clears itself away a second after its (empty) effect
    EXPECT_EQ(run.engine.Scenes().FindGameObject("Burst(Clone)"), nullptr);
}

}  // namespace
