#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Rotation.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace {

using ::testing::ElementsAre;
using BulletTest = game::test::EnemyFixture;

std::vector<std::string> EndReasons(const game::test::TracedEngine& run) {
    std::vector<std::string> reasons;
    for (const auto& line : run.Lines("Bullet")) {
        reasons.push_back(line["reason"]);
    }
    return reasons;
}

int Despawns(const game::test::TracedEngine& run, const char* pool) {
    int count = 0;
    for (const auto& line : run.Lines("PoolManager")) {
        count += line["event"] == "Despawn" && line["pool"] == pool;
    }
    return count;
}

int HeroHits(const game::test::TracedEngine& run) { return static_cast<int>(run.Lines("Player").size()); }

TEST_F(BulletTest, AMissingShotGoesBackToItsPoolAfterItsLifetimeOnce) {
    Build({});
    Bullet* bullet = PoolPresenter::Instance()->SpawnEnemyBullet({0, 1, 0}, engine::rotation::IDENTITY);
    ASSERT_NE(bullet, nullptr);
    bullet->StartFly({3, 1.5f, 10}, false, 1.0f);
    const int launched = static_cast<int>(run.engine.GetTime().FrameCount());
    Frames(100);
    ASSERT_THAT(EndReasons(run), ElementsAre("lifetime"));
    EXPECT_NEAR(static_cast<int>(run.Lines("Bullet")[0]["frame"]) - launched, 78, 1);  // 1.3 s
    bullet->EndFly();  // a second end gives nothing back
    EXPECT_EQ(Despawns(run, "EnemyBullet"), 1);
    EXPECT_EQ(HeroHits(run), 0);
}

// Fast enough to jump from well before the aim point to well past it between two frames: the
// path it moved, not where it stands, must meet the point.
TEST_F(BulletTest, AFastHittingShotHurtsTheHeroEvenWhenItPassesThePointBetweenFrames) {
    Build({});
    Bullet* bullet = PoolPresenter::Instance()->SpawnEnemyBullet({0, 1.5f, 0}, engine::rotation::IDENTITY);
    game::test::Set(*bullet, "_speed", 170.0f);  // ~2.8 m a frame
    bullet->StartFly({0, 1.5f, 10}, true, 1.0f);
    Frames(30);
    EXPECT_THAT(EndReasons(run), ElementsAre("hit"));
    ASSERT_EQ(HeroHits(run), 1);
    EXPECT_EQ(run.Lines("Player")[0]["damage"], 1);
    EXPECT_EQ(Despawns(run, "EnemyBullet"), 1);
}

// A hitting shot that never comes near its aim point (stopped, deflected) does not fly for ever:
// it goes back unspent after the fallback lifetime.
TEST_F(BulletTest, AHittingShotThatNeverArrivesGoesBackHarmlesslyAfterTheFallback) {
    Build({});
    Bullet* bullet = PoolPresenter::Instance()->SpawnEnemyArrow({0, 1.5f, 0}, engine::rotation::IDENTITY);
    game::test::Set(*bullet, "_speed", 0.0f);
    bullet->StartFly({0, 1.5f, 10}, true, 1.0f);
    Frames(static_cast<int>(Bullet::FALLBACK_LIFETIME * 60) - 5);
    EXPECT_TRUE(EndReasons(run).empty());
    Frames(10);
    EXPECT_THAT(EndReasons(run), ElementsAre("timeout"));
    EXPECT_EQ(Despawns(run, "EnemyArrow"), 1);
    EXPECT_EQ(HeroHits(run), 0);
}

}  // namespace
