#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/road/CarWave.h"
#include "game/road/RoadCar.h"
#include "tests/game/road/RoadFixture.h"

namespace {

using game::test::CarSetup;
using game::test::Set;

// A car wave on the fixture's wave with the cars asked for (waiting far down the road, in order)
// and the fight positions asked for.
class CarWaveTest : public game::test::RoadFixture {
protected:
    void BuildWave(std::vector<CarSetup> cars, int positions) {
        for (size_t i = 0; i < cars.size(); ++i) {
            cars[i].name = "Car " + std::to_string(i);
            cars[i].position = {40.0f + 10.0f * static_cast<float>(i), 0.5f, i % 2 == 0 ? 4.0f : -4.0f};
        }
        Build(cars, [this, positions](engine::Scene& scene) {
            carWave = &scene.CreateGameObject("Car Wave").AddComponent<CarWave>();
            Set(*carWave, "_wave", engine::Ref<AggressorWave>(wave));
            std::vector<engine::Ref<RoadCar>> list(built.begin(), built.end());
            Set(*carWave, "_cars", list);
            std::vector<FightPosition> places;
            if (positions > 0) {
                places.push_back(Position(fightLeft, Side::Left));
            }
            if (positions > 1) {
                places.push_back(Position(fightRight, Side::Right));
            }
            Set(*carWave, "_fightPositions", places);
            Set(*carWave, "_leftDitchPosition", engine::Ref<engine::Transform>(ditchLeft));
            Set(*carWave, "_rightDitchPosition", engine::Ref<engine::Transform>(ditchRight));
        });
    }
    std::vector<std::string> Sent() const {
        std::vector<std::string> cars;
        for (const auto& line : run.Lines("CarWave")) {
            cars.push_back(line.value("car", ""));
        }
        return cars;
    }
    bool Busy(size_t position) const { return carWave->FightPositions()[position].IsBusy(); }

    CarWave* carWave = nullptr;
};

// Nothing moves before the weapon choice; then a wave of one car sends that car alone, and the
// other position stays free.
TEST_F(CarWaveTest, AWaveOfOneCarSendsThatCarOnTheWeaponChoice) {
    BuildWave({{}}, 2);
    Tick(10);
    EXPECT_TRUE(Sent().empty());
    wave->CompleteWave();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Car 0"}));
    EXPECT_TRUE(built[0]->IsSent());
    EXPECT_TRUE(Busy(0));
    EXPECT_FALSE(Busy(1));
}

// More cars than positions: the ones without a place wait, drifting, until a car in the fight
// blows up; each blow-up sends the next in the wave's order into the freed place.
TEST_F(CarWaveTest, CarsBeyondThePositionsWaitUntilACarInTheFightBlowsUp) {
    BuildWave({{}, {}, {}, {}}, 1);
    carWave->StartFight();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Car 0"}));
    EXPECT_EQ(carWave->CarInFight().size(), 1u);
    EXPECT_EQ(carWave->Cars().size(), 3u);
    EXPECT_FALSE(built[1]->IsSent());
    built[0]->GetCriticalHit();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Car 0", "Car 1"}));
    EXPECT_EQ(built[1]->FightPosition().Transform.Get(), fightLeft);
    EXPECT_EQ(carWave->CarInFight().size(), 1u);
    EXPECT_EQ(carWave->Cars().size(), 2u);
    ASSERT_GT(TickUntil([&] { return Count("Enemy", "StartAggro") == 2; }), 0);
    built[1]->GetCriticalHit();
    built[2]->GetCriticalHit();
    built[3]->GetCriticalHit();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Car 0", "Car 1", "Car 2", "Car 3"}));
    EXPECT_FALSE(Busy(0));
    EXPECT_TRUE(carWave->CarInFight().empty());
}

// A car wrecked while it waits (shot from afar, struck by a wreck) is never sent and frees nothing:
// the car in its place keeps it, and when that one goes the next whole car comes.
TEST_F(CarWaveTest, ACarWreckedWhileWaitingIsSkippedAndTakesNobodysPlace) {
    BuildWave({{}, {}, {}}, 1);
    carWave->StartFight();
    built[1]->GetCriticalHit();
    EXPECT_TRUE(Busy(0));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Car 0"}));
    built[0]->GetCriticalHit();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Car 0", "Car 2"}));
    EXPECT_TRUE(Busy(0));
    // A second word of the same blow-up frees nothing either.
    carWave->GetNewCar(*built[0]);
    EXPECT_TRUE(Busy(0));
    EXPECT_EQ(carWave->CarInFight().size(), 1u);
}

// A car whose driver is shot keeps its place while it swerves; the place is freed, and the next car
// sent, only when it blows up in the ditch.
TEST_F(CarWaveTest, ADriverlessCarFreesItsPlaceOnlyWhenItBlowsUpInTheDitch) {
    BuildWave({{}, {}}, 1);
    carWave->StartFight();
    ASSERT_GT(TickUntil([&] { return Count("Enemy", "StartAggro") == 2; }), 0);
    built[0]->Driver()->Dead();
    Tick(10);
    EXPECT_FALSE(built[0]->IsDead());
    EXPECT_TRUE(Busy(0));
    EXPECT_EQ(Sent().size(), 1u);
    ASSERT_GT(TickUntil([&] { return built[0]->IsDead(); }), 0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Car 0", "Car 1"}));
}

// The ditch a car swerves into: its own side's, or, for a car set to cross, the far side's.
TEST_F(CarWaveTest, TheDitchFollowsThePositionsSideAndTheCrossingFlag) {
    const struct {
        bool cross;
        int position;
        bool leftDitch;
    } cases[] = {{false, 0, true}, {false, 1, false}, {true, 0, false}, {true, 1, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << "cross " << each.cross << " position " << each.position);
        built.clear();
        engine::Trace::ClearLines();
        BuildWave({{.moveToOtherCar = each.cross}, {.moveToOtherCar = each.cross}}, 2);
        carWave->StartFight();
        const RoadCar& car = *built[static_cast<size_t>(each.position)];
        EXPECT_EQ(car.DitchPosition(), each.leftDitch ? ditchLeft : ditchRight);
    }
}

}  // namespace
