/*
 * Checks how armour takes damage for an enemy, when pieces fall off, and how hits, critical damage
 * and freezes pass on to the wearer. Build sets up enemies from a short description, and the tests
 * then call the Armor component on a piece directly. Results are read from the enemy's state, from
 * the counts of traced events and from the rigidbody of each piece. The last test covers the
 * ragdoll's change from animation to physics.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Rotation.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace {

using ::testing::ElementsAre;
using ArmorTest = game::test::EnemyFixture;

// A piece counts as fallen only when it is detached and physics has taken over, with gravity on;
// hanging loose under the enemy is not enough. The piece must carry a Rigidbody.
bool Fallen(engine::GameObject& piece) {
    const engine::Rigidbody* body = piece.GetComponent<engine::Rigidbody>();
    return piece.GetTransform().Parent() == nullptr && !body->IsKinematic() && body->UseGravity();
}

TEST_F(ArmorTest, EachSetWearsOnlyItsOwnPieces) {
    struct Case {
        ArmorSetType set;
        bool helmet, vest, pads;
    };
    // The sets do not build on one another: FullArmor adds pads to the vest but has no helmet.
    const Case cases[] = {
        {ArmorSetType::WithoutArmor, false, false, false},
        {ArmorSetType::OnlyHelmet, true, false, false},
        {ArmorSetType::LightArmor, false, true, false},
        {ArmorSetType::FullArmor, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.set));
        Build({{.armor = c.set}});
        EXPECT_EQ(Object(1, "Model/Helmet").ActiveSelf(), c.helmet);
        EXPECT_EQ(Object(1, "Model/Vest").ActiveSelf(), c.vest);
        EXPECT_EQ(Object(1, "Model/Pads").ActiveSelf(), c.pads);
        // The enemy gathered exactly the pieces it wears.
        EXPECT_EQ(Soldier().ArmorSet().size(), static_cast<size_t>(c.helmet + c.vest + c.pads));
    }
}

TEST_F(ArmorTest, APieceOfHealthThreeReportsEveryHitAndFallsAtTheThird) {
    Build({{.armor = ArmorSetType::OnlyHelmet, .armorHealth = 3}});
    engine::GameObject& helmet = Object(1, "Model/Helmet");
    Armor& armor = *helmet.GetComponent<Armor>();
    int reported = 0;
    armor.OnGetDamage.Subscribe(nullptr, [&reported] { ++reported; });
    armor.GetDamage(1, true);
    armor.GetDamage(1, true);
    // Two hits of 1 leave 1 of the 3 health, so the helmet stays on, yet the enemy already knows
    // it is under attack.
    EXPECT_FALSE(Fallen(helmet));
    EXPECT_TRUE(Soldier().IsAttacked());
    EXPECT_FALSE(Soldier().IsDead());
    armor.GetDamage(1, true);
    // The hit that breaks the piece is reported like the others.
    EXPECT_EQ(reported, 3);
    EXPECT_TRUE(Fallen(helmet));
    EXPECT_EQ(Count("Armor", "Fall"), 1);
    EXPECT_EQ(BurstCount(), 0);  // armour hits cost no body part
}

// A running enemy hit in its armour stops where it is, turns to the hero and starts shooting.
TEST_F(ArmorTest, AnArmourHitStopsARunningEnemyAndTurnsItToShoot) {
    Build({{.armor = ArmorSetType::LightArmor}});
    Enemy& enemy = Soldier();
    engine::GameObject& agentObject = Object(1, "Model");
    engine::NavMeshAgent& agent = agentObject.AddComponent<engine::NavMeshAgent>();
    // The field is set by its name as text, so renaming it in Enemy means changing it here too.
    game::test::Set(enemy, "_agent", engine::Ref<engine::NavMeshAgent>(&agent));
    enemy.EnemyBody()->SetRotation(engine::rotation::LookRotation({1, 0, 0}));
    enemy.StartAggro();
    EXPECT_EQ(enemy.GetAnimator()->GetInteger("Movement"), 2);
    // A few frames of running without a shot show that the shooting checked later comes from the
    // hit.
    Frames(3);
    EXPECT_FALSE(Shoot().ShootStarted());
    Object(1, "Model/Vest").GetComponent<Armor>()->GetDamage(1, true);
    EXPECT_FALSE(agent.Enabled());
    // The enemy's current place becomes its fight position, so it has nowhere left to run and goes
    // on to turn and shoot.
    EXPECT_EQ(enemy.FightPosition(), enemy.GetTransform().Position());
    Frames(120);
    EXPECT_EQ(Count("Enemy", "OnTookFightPosition"), 1);
    EXPECT_TRUE(Shoot().ShootStarted());
    EXPECT_FALSE(enemy.IsDead());
}

TEST_F(ArmorTest, CriticalDamageToArmourBurstsTheEnemyAndEveryPieceFalls) {
    Build({{.armor = ArmorSetType::FullArmor}});
    engine::GameObject& vest = Object(1, "Model/Vest");
    engine::GameObject& pads = Object(1, "Model/Pads");
    // Only the pads are struck, but critical damage goes through to the wearer: the enemy dies and
    // bursts, and the untouched vest falls too.
    pads.GetComponent<Armor>()->GetCriticalDamage(false);
    EXPECT_TRUE(Soldier().IsDead());
    EXPECT_EQ(BurstCount(), 6);
    EXPECT_FALSE(Soldier().GetGameObject().ActiveSelf());
    EXPECT_TRUE(Fallen(vest));
    EXPECT_TRUE(Fallen(pads));
    // The piece that broke off falls again when the enemy goes, like every other.
    EXPECT_EQ(Count("Armor", "Fall"), 3);
}

TEST_F(ArmorTest, AFreezeOnArmourFreezesTheEnemy) {
    Build({{.armor = ArmorSetType::OnlyHelmet}});
    Object(1, "Model/Helmet").GetComponent<Armor>()->Freeze(3.0f, true);
    Frames(1);
    EXPECT_TRUE(Body().FreezeActive());
    // A freeze passes through to the body without wearing the piece down.
    EXPECT_FALSE(Fallen(Object(1, "Model/Helmet")));
}

TEST_F(ArmorTest, TheRagdollRidesTheAnimationUntilSwitchedOnOnce) {
    Build({{}});
    Ragdoll& ragdoll = *Body().GetRagdoll();
    // The size is asserted first because the loops below would pass without checking anything on
    // an empty list.
    ASSERT_EQ(ragdoll.RbParts().size(), 4u);  // three limbs and the gun: every active body below
    for (const auto& part : ragdoll.RbParts()) {
        EXPECT_TRUE(part->IsKinematic());
        EXPECT_FALSE(part->UseGravity());
    }
    ragdoll.TurnOnRagdoll();
    // The repeated call must do nothing, which the single "On" event confirms.
    ragdoll.TurnOnRagdoll();
    EXPECT_EQ(Count("Ragdoll", "On"), 1);
    // The animator has to be off, or it would go on posing the limbs that physics now moves.
    EXPECT_FALSE(Soldier().GetAnimator()->Enabled());
    for (const auto& part : ragdoll.RbParts()) {
        EXPECT_FALSE(part->IsKinematic());
        EXPECT_TRUE(part->UseGravity());
    }
}

}  // namespace
