#include <string>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/bosses/BossCar.h"
#include "game/bosses/BossShoot.h"
#include "game/bosses/Driver.h"
#include "game/bosses/DriverPart.h"
#include "tests/app/GroundBossFixture.h"
#include "tests/game/GameTestSupport.h"

namespace {

using quiver::test::TraceLines;

class BossCarTest : public quiver::test::GroundBossFixture {
protected:
    void SetUp() override {
        GroundBossFixture::SetUp();
        car = Get<BossCar>("Car");
        driver = Get<Driver>("Car/Driver");
        ASSERT_NE(car, nullptr);
        ASSERT_NE(driver, nullptr);
        head = Get<DriverPart>("Car/Driver/Model/Pelvis/Spine/Chest/Head");
        ASSERT_NE(head, nullptr);
        hull = Get<engine::MeshRenderer>("Car/Normal Model/Body");
        torso = Get<engine::SkinnedMeshRenderer>("Car/Driver/Model/Skin/Torso");
        headSkin = Get<engine::SkinnedMeshRenderer>("Car/Driver/Model/Skin/Head");
        headMaterial = headSkin->GetSharedMaterial();
        car->StartAggro();
    }
    // Found before the car goes: lookups do not see below an inactive object.
    DriverPart& Head() const { return *head; }
    bool Active(const std::string& path) const { return Find(path) != nullptr && Find(path)->ActiveInHierarchy(); }
    bool Flashing() const {
        return hull->GetSharedMaterial() == car->HitMat() && torso->GetSharedMaterial() == driver->HitMaterial();
    }

    BossCar* car = nullptr;
    Driver* driver = nullptr;
    DriverPart* head = nullptr;
    engine::MeshRenderer* hull = nullptr;
    engine::SkinnedMeshRenderer* torso = nullptr;
    engine::SkinnedMeshRenderer* headSkin = nullptr;
    std::shared_ptr<engine::Material> headMaterial;
};

// Hits on the hull and on the driver count alike, whatever their kind and size: the first flashes
// car and driver and swaps the damaged model in once the flash is over, the second lights the
// smoke after a delay, the third bursts the driver, silences the cannon and blows the car up.
// Hits within half a second of an accepted one change nothing.
TEST_F(BossCarTest, ThreeHitsBatterTheCarLightTheSmokeAndKillTheDriver) {
    BossShoot& cannon = *Get<BossShoot>("Car");
    EXPECT_TRUE(cannon.IsLooping()) << "the cannon fires from the start of the fight";

    Head().GetDamage(7, true);
    EXPECT_EQ(car->HitCount(), 1);
    EXPECT_TRUE(Flashing());
    EXPECT_TRUE(Active("Car/Normal Model"));
    TickSeconds(0.15f);
    EXPECT_FALSE(Active("Car/Normal Model"));
    EXPECT_TRUE(Active("Car/Damaged Model"));

    car->GetCriticalDamage(true);  // 0.15 s after the first: ignored
    TickSeconds(0.4f);
    EXPECT_EQ(car->HitCount(), 1);

    car->GetDamage(50, false);
    EXPECT_EQ(car->HitCount(), 2);
    TickSeconds(0.2f);  // the shipped car smokes 0.3 s after its second hit
    engine::GameObject& smoke = car->Smoke()->GetGameObject();
    EXPECT_FALSE(smoke.ActiveSelf());
    TickSeconds(0.15f);
    EXPECT_TRUE(smoke.ActiveSelf());
    TickSeconds(0.3f);
    EXPECT_TRUE(cannon.IsLooping());

    engine::GameObject* headObject = Find("Car/Driver/Model/Skin/Head");
    engine::GameObject* body = Find("Car");
    Head().GetCriticalDamage(true);
    EXPECT_EQ(car->HitCount(), 3);
    EXPECT_FALSE(cannon.IsLooping());
    EXPECT_FALSE(headObject->ActiveSelf()) << "the driver burst";
    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_EQ(Count("Aggressor", "OnDead"), 1u);
    EXPECT_EQ(Count("Explose", "Activate"), 1u);
    const auto hits = TraceLines("Boss", "Hit");
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_FALSE(hits[1]["accepted"].get<bool>());
    EXPECT_EQ(hits[3]["hits"], 3);
}

// Dead reached again, and hits that land in the frame of the death (a blast that reaches the hull
// and the driver at once, a freeze arrow behind the last one), make no second blast and no second
// death for the wave to count.
TEST_F(BossCarTest, ADeathReachedTwiceOrHitInItsFrameExplodesAndCountsOnce) {
    for (int hit = 0; hit < 2; ++hit) {
        car->GetDamage(1, true);
        TickSeconds(0.6f);
    }
    int deaths = 0;
    car->OnDead.Subscribe(car, [&deaths](Aggressor&) { ++deaths; });
    car->GetDamage(1, true);
    Head().GetDamage(1, false);
    Head().Freeze(2.0f, true);
    car->Dead();
    TickSeconds(1.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(car->HitCount(), 3);
    EXPECT_EQ(Count("Explose", "Activate"), 1u);
    EXPECT_EQ(Count("Boss", "Dead"), 1u);
    EXPECT_EQ(Count("Driver", "Freeze"), 0u) << "a dead car's driver is not frozen";
}

// A freeze arrow holds the driver for three seconds whatever its own time, in the freeze
// material with his animation stopped, and counts as one hit.
TEST_F(BossCarTest, AFreezeHoldsTheDriverThreeSecondsAndCountsOneHit) {
    for (const float arrowTime : {1.0f, 10.0f}) {
        SCOPED_TRACE(arrowTime);
        const int before = car->HitCount();
        Head().Freeze(arrowTime, true);
        EXPECT_EQ(car->HitCount(), before + 1);
        const engine::Animator& animator = *Get<engine::Animator>("Car/Driver/Model");
        TickSeconds(2.9f);
        EXPECT_TRUE(driver->IsFrozen());
        EXPECT_FALSE(animator.Enabled());
        EXPECT_EQ(torso->GetSharedMaterial(),
                  driver->FreezeMaterial());
        TickSeconds(0.2f);
        EXPECT_FALSE(driver->IsFrozen());
        EXPECT_TRUE(animator.Enabled());
        EXPECT_EQ(torso->GetSharedMaterial(),
                  driver->NormalMaterial());
        EXPECT_EQ(headSkin->GetSharedMaterial(), headMaterial) << "the head thaws to skin, not cloth";
    }
}

// A third hit before the second's smoke delay has run out ends the car without any smoke.
TEST_F(BossCarTest, TheSmokeNeverShowsWhenTheThirdHitComesFirst) {
    game::test::Set(*car, "_timeBeforeSmoke", 1.0f);
    car->GetDamage(1, true);
    TickSeconds(0.6f);
    car->GetDamage(1, true);
    TickSeconds(0.6f);
    engine::GameObject* smoke = &car->Smoke()->GetGameObject();
    car->GetDamage(1, true);
    EXPECT_TRUE(car->IsDead());
    EXPECT_FALSE(smoke->ActiveSelf());
    EXPECT_EQ(Count("BossCar", "Smoke"), 0u);
}

}  // namespace
