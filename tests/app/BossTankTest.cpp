#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/bosses/BossTank.h"
#include "game/bosses/TankShoot.h"
#include "game/bosses/Vehicle.h"
#include "game/player/Player.h"
#include "tests/app/GroundBossFixture.h"

namespace {

using quiver::test::TraceLines;

class BossTankTest : public quiver::test::GroundBossFixture {
protected:
    void SetUp() override {
        GroundBossFixture::SetUp();
        tank = Get<BossTank>("Tank");
        ASSERT_NE(tank, nullptr);
        hull = Get<Vehicle>("Tank/Body");
        ASSERT_NE(hull, nullptr);
        // Found while the tank stands: lookups do not see below an inactive object.
        body = &hull->GetGameObject();
        target = Find("Tank/Target");
        animator = Get<engine::Animator>("Tank/Body");
    }
    // Starts the tank and lets it drive to its target point, 20 m at 4 m/s.
    void Arrive() {
        tank->StartAggro();
        TickSeconds(5.5f);
        ASSERT_TRUE(tank->CanGetDamage()) << "arrived";
    }
    bool Moving() const { return animator->GetBool("Move"); }

    BossTank* tank = nullptr;
    Vehicle* hull = nullptr;
    engine::GameObject* body = nullptr;
    engine::GameObject* target = nullptr;
    engine::Animator* animator = nullptr;
};

// Started, the tank rolls its body to the target point with "Move" set, shrugging off every hit on
// the way; there it stops, clears "Move", opens itself to damage and starts its gun.
TEST_F(BossTankTest, DrivesUntouchableToItsTargetThenFights) {
    const glm::vec3 start = body->GetTransform().Position();
    tank->StartAggro();
    TickSeconds(1.0f);
    EXPECT_TRUE(Moving());
    EXPECT_NEAR(glm::distance(start, body->GetTransform().Position()), 4.0f, 0.2f);
    for (int hit = 0; hit < 6; ++hit) {
        hull->GetDamage(1, true);
        TickSeconds(0.6f);
    }
    EXPECT_EQ(tank->Health(), 5.0f);
    EXPECT_FALSE(tank->CanGetDamage());
    EXPECT_FALSE(tank->GetTankShoot()->ShootStarted());

    TickSeconds(1.5f);
    EXPECT_FALSE(Moving());
    EXPECT_TRUE(tank->CanGetDamage());
    EXPECT_TRUE(tank->GetTankShoot()->ShootStarted());
    EXPECT_LE(glm::distance(body->GetTransform().Position(), target->GetTransform().Position()),
              BossTank::ARRIVAL_DISTANCE);
    TickSeconds(1.1f);
    EXPECT_EQ(Count("TankShoot", "Shot"), 1u) << "the first shot a second after arrival";
}

// Standing, five accepted hits kill it; hits within half a second of an accepted one and freeze
// arrows change nothing. It blows up where its body stands, not where the boss object is.
TEST_F(BossTankTest, FiveHitsKillItAndItBlowsUpWhereItsBodyStands) {
    Arrive();
    for (int hit = 1; hit <= 4; ++hit) {
        hull->GetCriticalDamage(true);
        hull->GetDamage(3, true);  // the same frame: ignored
        TickSeconds(0.3f);
        hull->GetDamage(1, true);  // 0.3 s later: ignored
        hull->Freeze(5.0f, true);
        TickSeconds(0.3f);
        EXPECT_EQ(tank->Health(), 5.0f - hit);
    }
    EXPECT_FALSE(tank->IsDead());
    const glm::vec3 at = body->GetTransform().Position();
    engine::GameObject* boss = Find("Tank");
    const size_t blasts = Count("Explose", "Activate");  // the dynamite on the way
    hull->GetDamage(1, true);
    EXPECT_TRUE(tank->IsDead());
    EXPECT_FALSE(boss->ActiveSelf());
    EXPECT_EQ(Count("Explose", "Activate"), blasts + 1);
    const engine::GameObject* blast = Find("Boss Blast(Clone)");
    ASSERT_NE(blast, nullptr);
    EXPECT_LT(glm::distance(blast->GetTransform().Position(), at), 0.01f);
    EXPECT_GT(glm::distance(blast->GetTransform().Position(), boss->GetTransform().Position()), 15.0f);
    const auto hits = TraceLines("Boss", "Hit");
    EXPECT_EQ(hits.back()["hits"], 5);
}

// Dead reached twice, and a hit in the frame of the death, make one blast and one death.
TEST_F(BossTankTest, ADeathReachedTwiceOrHitInItsFrameExplodesAndCountsOnce) {
    Arrive();
    int deaths = 0;
    tank->OnDead.Subscribe(tank, [&deaths](Aggressor&) { ++deaths; });
    for (int hit = 0; hit < 4; ++hit) {
        hull->GetDamage(1, true);
        TickSeconds(0.6f);
    }
    const size_t blasts = Count("Explose", "Activate");  // the dynamite on the way
    hull->GetDamage(1, true);
    hull->GetDamage(1, true);
    tank->Dead();
    TickSeconds(1.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Count("Explose", "Activate"), blasts + 1);
    EXPECT_EQ(Count("Boss", "Dead"), 1u);
}

// The tracks' volumes hit what they run into: the dynamite on the tank's way goes off under it,
// and its blast, reaching the tank's own pieces while it drives, leaves the tank whole.
TEST_F(BossTankTest, ItsTracksSetOffTheDynamiteOnItsWay) {
    Arrive();
    const auto crushed = TraceLines("TankPart", "Crush");
    ASSERT_FALSE(crushed.empty());
    EXPECT_EQ(crushed.front()["object"], "Dynamite");
    EXPECT_EQ(Count("Dynamite", "Explose"), 1u);
    EXPECT_EQ(tank->Health(), 5.0f);
}

// The gun misses five times in a row at most; a hit aims at the hero's hit point, a miss at one
// of his miss points.
TEST_F(BossTankTest, TheGunNeverMissesMoreThanFiveTimesInARow) {
    TankShoot& gun = *tank->GetTankShoot();
    const glm::vec3 hitPoint = Player::Existing()->HitPoint()->Position();
    for (int shot = 0; shot < 300; ++shot) {
        gun.Shoot();
        EXPECT_EQ(gun.MissCount() == 0, glm::distance(gun.TargetPos(), hitPoint) < 0.001f) << shot;
    }
    const auto shots = TraceLines("TankShoot", "Shot");
    ASSERT_EQ(shots.size(), 300u);
    int misses = 0;
    for (const auto& shot : shots) {
        if (shot["hit"].get<bool>()) {
            misses = 0;
        } else {
            ASSERT_LT(++misses, 6);
        }
    }
}

}  // namespace
