#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/enemies/EnemyFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using EnemyShootTest = game::test::EnemyFixture;

std::vector<bool> Hits(const game::test::TracedEngine& run) {
    std::vector<bool> hits;
    for (const auto& line : run.Lines("EnemyShoot")) {
        hits.push_back(line["hit"]);
    }
    return hits;
}

int Spawns(const game::test::TracedEngine& run, const char* pool) {
    int count = 0;
    for (const auto& line : run.Lines("PoolManager")) {
        count += line["event"] == "Spawn" && line["pool"] == pool;
    }
    return count;
}

// The wave's enemies share one miss counter, whichever of them fires.
TEST_F(EnemyShootTest, TheWavesEnemiesShareTheMissCounter) {
    struct Case {
        int maxMissCount;
        std::vector<bool> hits;
    };
    const Case cases[] = {
        {2, {false, false, true, false, false, true}},
        {0, {true, true, true, true, true, true}},
        {6, {false, false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxMissCount);
        Build({{}, {}, {}}, c.maxMissCount);
        for (size_t shot = 0; shot < c.hits.size(); ++shot) {
            Soldier(static_cast<int>(shot % 3) + 1).EnemyAnimationCallback()->Shoot();  // the release frame
        }
        EXPECT_THAT(Hits(run), ElementsAreArray(c.hits));
        EXPECT_EQ(Spawns(run, "EnemyBullet"), static_cast<int>(c.hits.size()));
        EXPECT_EQ(Spawns(run, "GunShoot"), static_cast<int>(c.hits.size()));  // a flash per gun shot
    }
}

// A shot once no wave is fought (after the clear, or at the level's end) counts on the enemy's
// own wave; an enemy without a wave misses and counts nothing.
TEST_F(EnemyShootTest, WithoutACurrentWaveTheEnemysOwnWaveCounts) {
    Build({{}, {}}, 1, false);
    ASSERT_NE(WaveController::Instance()->GetCurrentWave(), &FightingWave());
    for (int shot = 0; shot < 4; ++shot) {
        Soldier(shot % 2 + 1).EnemyAnimationCallback()->Shoot();
    }
    EXPECT_THAT(Hits(run), ElementsAre(false, true, false, true));
    EXPECT_EQ(FightingWave().MissCount(), 0);

    Soldier(1).InitWave(nullptr);
    engine::Trace::ClearLines();
    for (int shot = 0; shot < 3; ++shot) {
        Soldier(1).EnemyAnimationCallback()->Shoot();
    }
    EXPECT_THAT(Hits(run), ElementsAre(false, false, false));
    EXPECT_EQ(run.Lines("EnemyShoot")[2]["missCount"], -1);
}

TEST_F(EnemyShootTest, ABowFiresFromTheArrowPoolWithoutAFlash) {
    Build({{.weapon = BulletType::Arrow}});
    Soldier().EnemyAnimationCallback()->Shoot();
    EXPECT_EQ(Spawns(run, "EnemyArrow"), 1);
    EXPECT_EQ(Spawns(run, "EnemyBullet"), 0);
    EXPECT_EQ(Spawns(run, "GunShoot"), 0);
}

TEST_F(EnemyShootTest, FacingTheHeroStartsTheLoopOnceOnePerReload) {
    Build({{}});
    EnemyShoot& shoot = Shoot();
    Soldier().StartAttackInFight();  // already facing: OnTookFightPosition at once
    EXPECT_TRUE(shoot.ShootStarted());
    EXPECT_TRUE(Soldier().GetAnimator()->IsTriggerSet("Shoot"));
    Soldier().StartAttackInFight();  // a second turn does not start a second loop
    Frames(60);
    EXPECT_TRUE(shoot.IsLooping());
    // Losing the gun hand ends the loop for good.
    PartOf("RightHand").GetDamage(1, true);
    Frames(70);
    EXPECT_FALSE(shoot.IsLooping());
}

TEST_F(EnemyShootTest, NobodyShootsOnceTheHeroIsDeadOrAfterTheirOwnDeath) {
    Build({{}, {}});
    Shoot(1).StartShoot();
    Shoot(2).StartShoot();
    Player::Instance()->OnDead.Raise();
    EXPECT_FALSE(Shoot(1).IsLooping());
    EXPECT_FALSE(Shoot(2).IsLooping());

    Soldier(1).Dead();
    Soldier(1).EnemyAnimationCallback()->Shoot();  // a release event after death
    EXPECT_EQ(Spawns(run, "EnemyBullet"), 0);
}

TEST_F(EnemyShootTest, AnEnemyWhoseWeaponIndexIsOutOfRangeCarriesNoWeaponAndNeverShoots) {
    Build({{.usedWeaponIndex = 1}});
    EXPECT_FALSE(Gun().GetGameObject().ActiveSelf());
    Soldier().StartAttackInFight();
    Soldier().EnemyAnimationCallback()->Shoot();
    EXPECT_FALSE(Shoot().ShootStarted());
    EXPECT_EQ(Spawns(run, "EnemyBullet"), 0);
}

}  // namespace
