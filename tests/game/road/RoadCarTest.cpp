#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/road/CarPart.h"
#include "game/road/DeadCarPart.h"
#include "game/road/RoadCar.h"
#include "game/road/WheelRotate.h"
#include "tests/game/road/RoadFixture.h"

namespace {

using game::test::CarSetup;
using game::test::Set;
using RoadCarTest = game::test::RoadFixture;

int Destroyed(const std::vector<CarPart*>& parts) {
    int count = 0;
    for (const CarPart* part : parts) {
        count += part->Destroyed() ? 1 : 0;
    }
    return count;
}

// Every hit costs one health and knocks one loose part off while any is left; the fifth blows the
// car up, and then every part has come off, however many there were.
TEST_F(RoadCarTest, EachHitKnocksAPartOffAndTheFifthBlowsTheCarUp) {
    for (const int loose : {6, 2}) {
        SCOPED_TRACE(loose);
        built.clear();
        Build({{.detachableParts = loose}});
        RoadCar& car = *built[0];
        const std::vector<CarPart*> parts = LooseParts(car);
        CarPart& shell = *car.MainPart();
        for (int hit = 1; hit <= 4; ++hit) {
            shell.GetDamage(1, true);
            EXPECT_EQ(car.Health(), 5 - hit);
            EXPECT_EQ(Destroyed(parts), std::min(hit, loose));
        }
        EXPECT_FALSE(car.IsDead());
        EXPECT_EQ(Count("RoadCar", "PartOff"), std::min(4, loose));
        shell.GetDamage(1, true);
        EXPECT_TRUE(car.IsDead());
        EXPECT_EQ(Destroyed(parts), loose);
        EXPECT_TRUE(shell.Destroyed());
        EXPECT_FALSE(car.GetGameObject().ActiveSelf());
        EXPECT_TRUE(car.Driver()->IsDead());
        for (const auto& gunner : car.Passengers()) {
            EXPECT_TRUE(gunner->IsDead());
        }
        ASSERT_EQ(run.Lines("RoadCar").back().value("event", ""), "Explode");
        EXPECT_EQ(run.Lines("RoadCar").back()["cause"], "hits");
    }
}

// A weak spot (a critical part, or a DeadCarPart) takes two arrows: the first is an ordinary hit,
// the second blows the car up though it has health left.
TEST_F(RoadCarTest, AWeakSpotTakesTwoArrows) {
    const struct {
        const char* spot;
    } cases[] = {{"Fuel Tank"}, {"Plate"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.spot);
        built.clear();
        Build({{}});
        RoadCar& car = *built[0];
        IDamagable* spot = nullptr;
        for (size_t i = 0; i < car.GetTransform().ChildCount(); ++i) {
            engine::GameObject& child = car.GetTransform().GetChild(i).GetGameObject();
            if (child.Name() == each.spot) {
                spot = child.GetComponent<IDamagable>();
            }
        }
        ASSERT_NE(spot, nullptr);
        const std::vector<CarPart*> parts = LooseParts(car);
        spot->GetDamage(1, true);
        EXPECT_FALSE(car.IsDead());
        EXPECT_EQ(car.Health(), 4);
        EXPECT_EQ(Destroyed(parts), 1);
        spot->GetDamage(1, true);
        EXPECT_TRUE(car.IsDead());
        EXPECT_EQ(run.Lines("RoadCar").back()["cause"], "critical");
    }
}

// The car's OnDead comes first: a listener (the car wave sending the next car) still finds the car
// whole, its parts on, its riders alive.
TEST_F(RoadCarTest, OnDeadIsRaisedBeforeAnythingInTheCarChanges) {
    Build({{}});
    RoadCar& car = *built[0];
    int raised = 0;
    car.OnDead.Subscribe(nullptr, [&raised](RoadCar& dead) {
        ++raised;
        EXPECT_TRUE(dead.GetGameObject().ActiveSelf());
        EXPECT_FALSE(dead.MainPart()->Destroyed());
        EXPECT_EQ(Destroyed(LooseParts(dead)), 0);
        EXPECT_FALSE(dead.Driver()->IsDead());
        EXPECT_FALSE(dead.Passengers()[0]->IsDead());
        EXPECT_TRUE(dead.GetComponent<WheelRotate>()->IsSpinning());
    });
    car.GetCriticalHit();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(car.GetComponent<WheelRotate>()->IsSpinning());
}

// The wreck is left on the road: parts, riders and the blast go under the stretch the car was on,
// so that they slide away with it.
TEST_F(RoadCarTest, TheWreckIsLeftOnTheStretchUnderTheCar) {
    Build({{}});
    RoadCar& car = *built[0];
    Tick();
    ASSERT_EQ(car.RoadPartUnder(), &surface->GetTransform());
    const std::vector<CarPart*> parts = LooseParts(car);
    car.GetCriticalHit();
    for (const CarPart* part : parts) {
        EXPECT_EQ(part->GetTransform().Parent(), &surface->GetTransform());
    }
    EXPECT_EQ(car.MainPart()->GetTransform().Parent(), &surface->GetTransform());
    EXPECT_EQ(car.Driver()->GetTransform().Parent(), &surface->GetTransform());
    EXPECT_EQ(car.Passengers()[1]->GetTransform().Parent(), &surface->GetTransform());
    EXPECT_FALSE(car.MainPart()->GetComponent<engine::Rigidbody>()->IsKinematic());
}

// The gunners wait for their car: the wave's fight start does nothing to them while the car is on
// its way; its arrival at the fight position turns them hostile.
TEST_F(RoadCarTest, GunnersTurnHostileWhenTheirCarArrives) {
    Build({{.position = {20, 0.5f, 4}}});
    RoadCar& car = *built[0];
    wave->AgressorsToFight();
    EXPECT_EQ(Count("Enemy", "StartAggro"), 0);
    car.StartMove(Position(fightLeft, Side::Left), ditchLeft);
    Tick(5);
    wave->AgressorsToFight();
    EXPECT_EQ(Count("Enemy", "StartAggro"), 0);
    ASSERT_GT(TickUntil([&] { return Count("Enemy", "StartAggro") > 0; }), 0);
    EXPECT_LE(glm::distance(car.GetTransform().Position(), fightLeft->Position()), 1.0f + 1e-4f);
    EXPECT_EQ(Count("Enemy", "StartAggro"), 2);  // the gunners, never the driver
}

// A driver shot while his car still drives up: the drive goes on beside the swerve, the arrival
// still sets the gunners on, and the car blows up once, in the ditch.
TEST_F(RoadCarTest, ADriverShotOnTheWayStillBringsHisGunnersIntoTheFightAndTheCarBlowsUpInTheDitch) {
    Build({{.position = {30, 0.5f, 4}}});
    RoadCar& car = *built[0];
    engine::GameObject& farDitch = run.engine.Scenes().ActiveScene().CreateGameObject("Far Ditch");
    farDitch.GetTransform().SetPosition({-5, 0.5f, 4});
    car.StartMove(Position(fightLeft, Side::Left), &farDitch.GetTransform());
    Tick(10);
    car.Driver()->Dead();
    EXPECT_EQ(Count("RoadCar", "DriverDead"), 1);
    EXPECT_FALSE(car.IsDead());
    ASSERT_GT(TickUntil([&] { return Count("Enemy", "StartAggro") == 2; }), 0);
    EXPECT_FALSE(car.IsDead());
    ASSERT_GT(TickUntil([&] { return car.IsDead(); }), 0);
    EXPECT_EQ(run.Lines("RoadCar").back()["cause"], "ditch");
    EXPECT_LT(glm::distance(car.MainPart()->GetTransform().Position(), farDitch.GetTransform().Position()), 3.0f);
}

// Blowing up happens once: a critical hit during the swerve, then the arrival in the ditch, then
// more hits on the wreck, raise OnDead and the explosion once.
TEST_F(RoadCarTest, ACarBlowsUpOnce) {
    Build({{.position = {10, 0.5f, 4}}});
    RoadCar& car = *built[0];
    int raised = 0;
    car.OnDead.Subscribe(nullptr, [&raised](RoadCar&) { ++raised; });
    car.StartMove(Position(fightLeft, Side::Left), ditchLeft);
    Tick(3);
    car.Driver()->Dead();
    Tick(3);
    car.GetCriticalHit();
    Tick(120);
    car.GetHit();
    car.MainPart()->GetCriticalDamage(true);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Count("RoadCar", "Explode"), 1);
}

// Without a ditch to swerve into, a car whose driver dies blows up at once.
TEST_F(RoadCarTest, WithoutADitchTheDriversDeathBlowsTheCarUpAtOnce) {
    Build({{}});
    RoadCar& car = *built[0];
    car.Driver()->Dead();
    EXPECT_TRUE(car.IsDead());
    EXPECT_EQ(run.Lines("RoadCar").back()["cause"], "driver");
}

// A loose part knocked off one car that strikes another damages it, once per strike; a part still
// on its own car, or one that never gives hits, does nothing.
TEST_F(RoadCarTest, AFlyingPartOfOneCarHitsAnother) {
    Build({{.name = "Near", .position = {0, 2.5f, 0}}, {.name = "Far", .position = {0, 0.5f, 3}, .detachableParts = 2}});
    RoadCar& near = *built[0];
    RoadCar& far = *built[1];
    CarPart& part = *LooseParts(near).front();
    part.GetTransform().SetParent(nullptr, true);
    part.GetTransform().SetPosition(far.MainPart()->GetTransform().Position() + glm::vec3(0, 2, 0));
    part.DestroyPart(part.GetTransform().Position() + glm::vec3(0, 1, 0));
    ASSERT_GT(TickUntil([&] { return far.Health() < 5; }, 120), 0);
    EXPECT_TRUE(part.DamageGived());
    EXPECT_EQ(near.Health(), 5);
}

}  // namespace
