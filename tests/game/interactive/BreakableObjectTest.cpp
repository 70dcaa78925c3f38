/*
 * Checks that a breakable closed to arrows ignores an arrow hit and an arrow freeze, yet swaps its
 * whole model for the broken one on a blast. The object is built inside the already running
 * fixture level, and the calls act on it directly, with no tick in between.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/interactive/BreakableObject.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/interactive/InteractiveLevelFixture.h"

namespace {

using game::test::Set;
using BreakableObjectTest = game::test::InteractiveLevelFixture;

TEST_F(BreakableObjectTest, ABreakableThatArrowsCannotBreakGivesWayToABlast) {
    engine::Scene& scene = run.engine.Scenes().ActiveScene();
    engine::GameObject& vase = scene.CreateGameObject("Vase");
    engine::GameObject& whole = scene.CreateGameObject("Whole", &vase.GetTransform());
    engine::GameObject& shards = scene.CreateGameObject("Shards", &vase.GetTransform());
    // Starts hidden, so finding it active at the end proves that the break showed it.
    shards.SetActive(false);
    BreakableObject& breakable = vase.AddComponent<BreakableObject>();
    Set(breakable, "_object", engine::Ref<engine::GameObject>(&whole));
    Set(breakable, "_brokenObject", engine::Ref<engine::GameObject>(&shards));
    Set(breakable, "_canDestroyByBullet", false);
    int destroyed = 0;
    breakable.OnDestroy.Subscribe(nullptr, [&destroyed] { ++destroyed; });
    // The second argument marks an arrow. Both arrow calls must leave the counter at 0 and the
    // whole model visible.
    breakable.GetDamage(1, true);
    breakable.Freeze(3, true);
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(whole.ActiveSelf());
    breakable.GetDamage(5, false);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(whole.ActiveSelf());
    EXPECT_TRUE(shards.ActiveSelf());
}

}  // namespace
