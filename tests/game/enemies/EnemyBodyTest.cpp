/*
 * Puts one soldier from EnemyFixture through hits, freezing and burning, and checks which harms
 * kill it, when its parts burst and what becomes of its gun. A test first calls Build, then harms
 * the soldier through an EnemyPart or its EnemyBody, steps frames, and reads the outcome from live
 * objects and from trace lines. Build clears the trace and the list of lost parts, so counts start
 * from zero with each level built. Times are given in frames, 60 to the second, and the frame
 * counts sit just short of or just past the limit under test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Rotation.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace {

using ::testing::ElementsAre;
using EnemyBodyTest = game::test::EnemyFixture;

// `value` gives "" for a line without a type, so such a line adds nothing to the sum.
int SelectionPulses(const game::test::TracedEngine& run) {
    int pulses = 0;
    for (const auto& line : run.Lines("MyVibration")) {
        pulses += line.value("type", "") == "Selection";
    }
    return pulses;
}

TEST_F(EnemyBodyTest, ATorsoHitBurstsEveryPartInOrderDropsTheGunAndEndsTheEnemyAtOnce) {
    // The inner braces make one soldier with the default setup; `Build({})` would make none, and
    // Soldier() would then throw.
    Build({{}});
    Enemy& enemy = Soldier();
    Weapon& gun = Gun();
    PartOf("Body").GetDamage(1, true);
    // All in the same call, before any further frame.
    EXPECT_TRUE(enemy.IsDead());
    EXPECT_FALSE(enemy.GetGameObject().ActiveSelf());
    // The matcher checks order as well as content. The part that was hit, Body, comes fifth: the
    // order is the burst's own, not hit part first.
    EXPECT_THAT(LostParts(), ElementsAre("LeftHand", "RightHand", "LeftLeg", "RightLeg", "Body", "Head"));
    EXPECT_EQ(BurstCount(), 6);
    EXPECT_EQ(gun.GetTransform().Parent(), nullptr);
    // BuildSoldier makes the gun kinematic, so a change here shows that the drop handed it over to
    // physics.
    EXPECT_FALSE(gun.GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_EQ(Count("Enemy", "OnDead"), 1);
    // The list must match exactly: one LosePart line for the part that was hit and one Burst line
    // for the whole, not one line for each of the six parts.
    EXPECT_THAT(run.Events("EnemyBody"), ElementsAre("LosePart", "Burst"));
    EXPECT_EQ(run.Lines("EnemyBody")[0]["part"], "Body");
    EXPECT_EQ(FightingWave().GetAgressorsCount(), 0);
    Frames(2);  // haptic pulses go out with the frame
    EXPECT_EQ(SelectionPulses(run), 1);
}

TEST_F(EnemyBodyTest, ALegHitKillsAtOnceAndTheRestBurstsOnlyAfterTheFall) {
    Build({{}});
    Enemy& enemy = Soldier();
    PartOf("LeftLeg").GetDamage(1, true);
    EXPECT_TRUE(enemy.IsDead());
    EXPECT_TRUE(Body().GetRagdoll()->Dead());
    EXPECT_THAT(LostParts(), ElementsAre("LeftLeg"));
    // 29 frames are 0.483 s, the last whole frame before the half second is reached.
    Frames(29);  // under 0.5 s of falling
    EXPECT_EQ(BurstCount(), 1);
    EXPECT_TRUE(enemy.GetGameObject().ActiveSelf());
    // Falling, a second hit in a hand does nothing to it.
    PartOf("RightHand").GetDamage(1, true);
    EXPECT_EQ(BurstCount(), 1);
    bool fallEnded = false;
    // The lambda holds a reference to a local, so the flag must outlive the frames stepped here.
    // Subscribing in mid-fall ties the flag to an end that comes within the next 60 frames.
    Body().OnFallEnd.Subscribe(nullptr, [&fallEnded] { fallEnded = true; });
    Frames(60);
    EXPECT_TRUE(fallEnded);
    // One burst for the leg and five for the rest; the hit on the falling enemy's hand must not
    // have added a seventh.
    EXPECT_EQ(BurstCount(), 6);
    EXPECT_FALSE(enemy.GetGameObject().ActiveSelf());
    EXPECT_EQ(Count("Ragdoll", "On"), 1);
    EXPECT_EQ(Count("Enemy", "OnDead"), 1);
}

TEST_F(EnemyBodyTest, ASecondTorsoHitOnAFallingEnemyBurstsItAtOnce) {
    Build({{}});
    PartOf("Head").GetDamage(1, true);
    // 5 frames are 0.083 s, far short of the half second of falling, so the burst below can come
    // only from the second hit.
    Frames(5);
    PartOf("Body").GetDamage(1, true);
    EXPECT_EQ(BurstCount(), 6);  // the head is not burst again
    EXPECT_FALSE(Soldier().GetGameObject().ActiveSelf());
}

TEST_F(EnemyBodyTest, LosingTheGunHandDropsTheGunAndTheEnemyTurnsToTheHeroAndLives) {
    Build({{}});
    Enemy& enemy = Soldier();
    // The hero stands along +Z, so the turn starts 90 degrees off. A start within the 5.5 degrees
    // allowed below would let the check pass without any turn.
    enemy.EnemyBody()->SetRotation(engine::rotation::LookRotation({-1, 0, 0}));  // facing away
    Weapon& gun = Gun();
    bool tookPosition = false;
    enemy.OnTookFightPosition.Subscribe(nullptr, [&tookPosition] { tookPosition = true; });
    PartOf("RightHand").GetDamage(1, true);
    EXPECT_FALSE(enemy.IsDead());
    EXPECT_THAT(LostParts(), ElementsAre("RightHand"));
    EXPECT_EQ(gun.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(enemy.GetAnimator()->IsTriggerSet("Threat"));
    Frames(120);
    EXPECT_TRUE(tookPosition);
    // The height is zeroed before normalizing, so that the angle is measured in the ground plane
    // alone.
    const glm::vec3 toHero = glm::normalize(glm::vec3(Player::Instance()->GetTransform().Position() -
                                                      enemy.EnemyBody()->Position()) *
                                            glm::vec3(1, 0, 1));
    EXPECT_LT(glm::degrees(std::acos(glm::dot(enemy.EnemyBody()->Forward(), toHero))), 5.5f);
    EXPECT_FLOAT_EQ(enemy.EnemyBody()->Forward().y, 0.0f);
    EXPECT_TRUE(enemy.GetGameObject().ActiveSelf());
    // A hand already lost never bursts again, not even in the final burst.
    PartOf("Body").GetDamage(1, true);
    // One from the lost hand and five now; a hand burst twice would make it seven.
    EXPECT_EQ(BurstCount(), 6);
}

TEST_F(EnemyBodyTest, AFrozenEnemyShattersAtTheNextHitInItsFreezeMaterial) {
    Build({{}});
    Body().Freeze(3.0f);
    Frames(1);
    EXPECT_TRUE(Body().FreezeActive());
    EXPECT_FALSE(Soldier().GetAnimator()->Enabled());
    EXPECT_EQ(Object(1, "Model/Head").GetComponent<engine::SkinnedMeshRenderer>()->GetSharedMaterial(), ice);
    // 10 s, more than three times the 3.0 passed to Freeze, so a thaw after that time would show.
    Frames(600);  // a plain enemy never thaws
    EXPECT_TRUE(Body().FreezeActive());
    EXPECT_FALSE(Soldier().IsDead());
    PartOf("LeftHand").GetDamage(1, true);  // a hand, which alone would not kill
    EXPECT_TRUE(Soldier().IsDead());
    const std::vector<engine::ParticleSystem*> bursts = PlayingBursts();
    // The count is taken in the same frame as the hit, while the bursts are still active at the
    // scene root.
    ASSERT_EQ(bursts.size(), 6u);
    for (engine::ParticleSystem* burst : bursts) {
        ASSERT_NE(burst->GetRenderer(), nullptr);
        EXPECT_EQ(burst->GetRenderer()->GetSharedMaterial(), ice);
        EXPECT_EQ(burst->Shape(), engine::ParticleShape::SkinnedMeshRenderer);
    }
}

// Freeze and fire on one enemy, in either order and twice over.
TEST_F(EnemyBodyTest, BurnAndFreezeCombinations) {
    struct Case {
        const char* name;
        std::vector<char> harms;  // 'f' freeze, 'b' burn (3 s), each a frame apart
        bool deadAtOnce;
    };
    const Case cases[] = {
        {"freeze twice", {'f', 'f'}, true},
        {"burn twice", {'b', 'b'}, true},
        {"burn while frozen", {'f', 'b'}, true},
        {"freeze while burning", {'b', 'f'}, false},
    };
    // Each case loads the level anew within one fixture. Without the clearing in Build, BurstCount
    // would add up over the cases and fail from the second one on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build({{}});
        for (char harm : c.harms) {
            harm == 'f' ? Body().Freeze(3.0f) : Body().Burn(3.0f);
            Frames(1);
        }
        EXPECT_EQ(Soldier().IsDead(), c.deadAtOnce);
        if (!c.deadAtOnce) {
            // Frozen in its flames: it dies when the burn time is over, not before.
            EXPECT_TRUE(Body().FreezeActive());
            EXPECT_TRUE(Object(1, "Fire").ActiveSelf());
            // The loop has already run two frames since Burn, so this reaches frame 172 of the 180
            // that 3 s take. The 15 below lead to frame 187, past the end.
            Frames(170);
            EXPECT_FALSE(Soldier().IsDead());
            Frames(15);
            EXPECT_TRUE(Soldier().IsDead());
        }
        EXPECT_EQ(BurstCount(), 6);
    }
}

TEST_F(EnemyBodyTest, ABurningEnemyDropsItsGunStopsShootingAndAnyHitEndsIt) {
    Build({{}});
    Weapon& gun = Gun();
    // Shooting must be under way before the burn, or the check that it has stopped would prove
    // nothing.
    Shoot().StartShoot();
    Body().Burn(3.0f);
    Frames(1);
    EXPECT_TRUE(Object(1, "Fire").ActiveSelf());
    EXPECT_EQ(gun.GetTransform().Parent(), nullptr);
    EXPECT_FALSE(Shoot().ShootStarted());
    EXPECT_EQ(Soldier().GetAnimator()->GetInteger("Movement"), 3);
    EXPECT_TRUE(Soldier().GetAnimator()->IsTriggerSet("Fired"));
    EXPECT_FALSE(Soldier().IsDead());
    PartOf("LeftLeg").GetDamage(1, true);
    EXPECT_TRUE(Soldier().IsDead());
    // Without fire, a leg hit bursts one part and leaves the rest until after the fall. Here all
    // six go in the same call.
    EXPECT_EQ(BurstCount(), 6);
    EXPECT_FALSE(Object(1, "Fire").ActiveSelf());
}

// A freezing burst reaches every part in one frame: the enemy freezes once, and lives.
TEST_F(EnemyBodyTest, AFreezeOnEveryPartAtOnceFreezesTheEnemyOnce) {
    Build({{}});
    // Two freezes a frame apart kill, as the table of combinations shows. These six calls come
    // with no frame between them and must count as one freeze.
    for (const char* part : {"Body", "Head", "LeftHand", "RightHand", "LeftLeg", "RightLeg"}) {
        PartOf(part).Freeze(3.0f, false);
    }
    Frames(2);
    EXPECT_TRUE(Body().FreezeActive());
    EXPECT_FALSE(Soldier().IsDead());
    EXPECT_EQ(Count("EnemyBody", "Freeze"), 1);
}

// The freeze key is a developer's shortcut: in play (no developer overlay) it does nothing.
TEST_F(EnemyBodyTest, TheFreezeKeyDoesNothingInPlay) {
    // Only this test needs key input, so the system is made here and not in the fixture. It has to
    // stay alive while the frames run.
    engine::InputSystem input{run.engine};
    Build({{}});
    std::string error;
    auto timeline = engine::InputTimeline::Parse(R"({"input": [{"frame": 1, "key": "T"}]})", "keys.json", error);
    // The assertion leaves the test on a parse failure, before the empty result is dereferenced
    // below, and prints the parser's message.
    ASSERT_TRUE(timeline) << error;
    input.SetTimeline(std::move(*timeline));
    Frames(10);
    EXPECT_FALSE(Body().FreezeActive());
    EXPECT_EQ(Count("EnemyBody", "Freeze"), 0);
}

}  // namespace
