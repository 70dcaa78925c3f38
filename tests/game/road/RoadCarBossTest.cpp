#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/road/RoadCarBoss.h"
#include "game/road/RoadCarShoot.h"
#include "tests/game/road/RoadFixture.h"

namespace {

using game::test::CarSetup;
using game::test::Set;

// The boss car of the fixture, with a painted shell, a hit flash of 0.1 s and two guns that never
// hit by chance (only once the shared misses run out), left every 1 s and right every 1.5 s.
class RoadCarBossTest : public game::test::RoadFixture {
protected:
    void BuildBoss(int health) {
        paint = std::make_shared<engine::Material>();
        flash = std::make_shared<engine::Material>();
        Build({{.name = "Boss", .position = {14, 0.5f, 4}, .boss = true, .health = health}}, [this](engine::Scene& scene) {
            boss = static_cast<RoadCarBoss*>(built[0]);
            engine::GameObject& shellPaint = scene.CreateGameObject("Paint", &boss->GetTransform());
            renderer = &shellPaint.AddComponent<engine::MeshRenderer>();
            renderer->SetSharedMaterial(paint);
            Set(*boss, "_playerModel", std::vector<engine::Ref<engine::MeshRenderer>>{renderer});
            Set(*boss, "baseMat", flash);
            guns = &boss->GetGameObject().AddComponent<RoadCarShoot>();
            for (const char* side : {"Left", "Right"}) {
                engine::GameObject& muzzle = scene.CreateGameObject(std::string("Muzzle ") + side, &boss->GetTransform());
                Set(*guns, (std::string("_bulletSpawn") + side).c_str(), engine::Ref<engine::Transform>(&muzzle.GetTransform()));
            }
            Set(*guns, "_hitChance", 0.0f);
            Set(*guns, "_reloadTimeLeft", 1.0f);
            Set(*guns, "_reloadTimeRight", 1.5f);
            Set(*boss, "_roadCarShoot", engine::Ref<RoadCarShoot>(guns));
        });
    }
    std::vector<bool> Shots() const {
        std::vector<bool> hits;
        for (const auto& line : run.Lines("RoadCarShoot")) {
            hits.push_back(line["hit"].get<bool>());
        }
        return hits;
    }

    std::shared_ptr<engine::Material> paint;
    std::shared_ptr<engine::Material> flash;
    RoadCarBoss* boss = nullptr;
    RoadCarShoot* guns = nullptr;
    engine::MeshRenderer* renderer = nullptr;
};

// Both guns count their misses together: after five misses in a row from either gun, the next shot
// of either gun hits, and the count starts again.
TEST_F(RoadCarBossTest, BothGunsShareOneMissCounter) {
    BuildBoss(5);
    const engine::Ref<engine::Transform> left(&boss->GetTransform().GetChild(boss->GetTransform().ChildCount() - 2));
    const engine::Ref<engine::Transform> right(&boss->GetTransform().GetChild(boss->GetTransform().ChildCount() - 1));
    for (int shot = 0; shot < 12; ++shot) {
        guns->Shoot(shot % 2 == 0 ? left : right);
    }
    EXPECT_EQ(Shots(), (std::vector<bool>{false, false, false, false, false, true, false, false, false, false, false, true}));
}

// The guns open fire when the car reaches its place beside the hero, each at its own pace, and fall
// silent for good when it blows up.
TEST_F(RoadCarBossTest, TheGunsFireFromTheArrivalUntilTheBlowUp) {
    BuildBoss(5);
    Tick(60);
    EXPECT_TRUE(Shots().empty());
    boss->StartMove(Position(fightLeft, Side::Left), ditchLeft);
    ASSERT_GT(TickUntil([&] { return guns->ShootStarted(); }), 0);
    Tick(60 * 4);
    // From the arrival on: left at 1, 2, 3, 4 s; right at 1, 2.5, 4 s.
    EXPECT_GE(Shots().size(), 6u);
    EXPECT_LE(Shots().size(), 7u);
    boss->GetCriticalHit();
    const size_t fired = Shots().size();
    Tick(60 * 5);
    EXPECT_EQ(Shots().size(), fired);
}

// A hit the car survives flashes its paint for the flash time; the hit that blows it up does not.
TEST_F(RoadCarBossTest, TheBossFlashesOnEveryHitButTheLast) {
    BuildBoss(2);
    boss->MainPart()->GetDamage(1, true);
    EXPECT_EQ(renderer->GetSharedMaterial(), boss->HitMat());
    EXPECT_EQ(boss->HitMat()->GetColor(), engine::Color::White());
    Tick(3);
    EXPECT_EQ(renderer->GetSharedMaterial(), boss->HitMat());
    Tick(6);
    EXPECT_EQ(renderer->GetSharedMaterial(), paint);
    boss->MainPart()->GetDamage(1, true);
    EXPECT_TRUE(boss->IsDead());
    EXPECT_EQ(renderer->GetSharedMaterial(), paint);
}

}  // namespace
