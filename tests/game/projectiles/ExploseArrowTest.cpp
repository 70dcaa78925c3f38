/*
 * Fires one explosive arrow at a crate and reads the targets' logs to see that the direct hit
 * lands before the blast, and that the blast deals its damage per collider, not per object. The
 * arrow gets its blast through configure, which the fixture runs before launch, so configure must
 * be set before Shoot.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "game/projectiles/Explose.h"
#include "game/projectiles/ExploseArrow.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/projectiles/SpecialArrowFixture.h"

namespace {

using game::test::Set;
using game::test::Target;
using ExploseArrowTest = game::test::SpecialArrowFixture;

TEST_F(ExploseArrowTest, AnExplosiveArrowHitsDirectlyThenWithItsBlastOncePerColliderInRange) {
    engine::GameObject& crate = Block("Crate", {0, 1, 10});
    Target& hit = crate.AddComponent<Target>();
    engine::GameObject& pair = Block("Pair", {3, 1, 10}, {1, 1, 1});
    auto& upper = pair.AddComponent<engine::BoxCollider>();  // a second collider of the same thing
    // The first box covers heights 0.5 to 1.5 and this one 1.7 to 2.7, so the two are apart, yet
    // both are within the 5 m radius.
    upper.SetCenter({0, 1.2f, 0});
    upper.SetSize({1, 1, 1});
    Target& twice = pair.AddComponent<Target>();
    engine::GameObject& blastTemplate = templates.CreateGameObject("Blast");
    Explose& blast = blastTemplate.AddComponent<Explose>();
    configure = [&blast](Arrow& arrow) { Set(arrow, "_explose", engine::Ref<Explose>(&blast)); };
    Shoot<ExploseArrow>({0, 1, 10});
    Frames(30);
    EXPECT_THAT(hit.log, ::testing::ElementsAre("damage 1 arrow", "damage 1 blast"));
    EXPECT_THAT(twice.log, ::testing::ElementsAre("damage 1 blast", "damage 1 blast"));
    const auto blasts = run.Lines("Explose");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]["radius"], 5.0);
}

}  // namespace
