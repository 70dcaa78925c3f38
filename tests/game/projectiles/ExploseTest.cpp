#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/projectiles/Explose.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/projectiles/SpecialArrowFixture.h"

namespace {

using game::test::Set;
using game::test::Target;
using ExploseTest = game::test::SpecialArrowFixture;

// The blast reaches what lies in its radius except the thing that set it off, and is cleared
// away a second after its (here empty) effect, whether it deals damage or not.
TEST_F(ExploseTest, ABlastSparesItsOwnerAndIsRemovedAfterItsEffectDamagingOrNot) {
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaging blast" : "inert blast");
        engine::GameObject& owner = Block("Dynamite", {0, 1, 10});
        Target& ownerLog = owner.AddComponent<Target>();
        engine::GameObject& near = Block("Crate", {2, 1, 10});
        Target& nearLog = near.AddComponent<Target>();
        engine::GameObject& object = run.engine.Scenes().ActiveScene().CreateGameObject("Blast");
        object.GetTransform().SetPosition({0, 1, 10});
        Explose& blast = object.AddComponent<Explose>();
        Set(blast, "_damaged", damaged);
        const engine::Ref<engine::GameObject> handle = &object;
        Frames(1);
        blast.Activate(3, 4.0f, 500.0f, owner.GetComponent<engine::Collider>());
        EXPECT_TRUE(ownerLog.log.empty());
        if (damaged) {
            EXPECT_THAT(nearLog.log, ::testing::ElementsAre("damage 3 blast"));
        } else {
            EXPECT_TRUE(nearLog.log.empty());
        }
        Frames(55);
        EXPECT_TRUE(handle);
        Frames(10);
        EXPECT_FALSE(handle);
        engine::Destroy(&owner);
        engine::Destroy(&near);
        Frames(1);
    }
}

}  // namespace
