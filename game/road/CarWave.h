#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/aggressors/AggressorWave.h"
#include "game/aggressors/FightPosition.h"

class RoadCar;

// The cars of one road-chase encounter. When its wave's weapon choice is over (EndShopping) two
// cars drive in to free fight positions beside the hero; each time a car in the fight blows up its
// position is freed and the next waiting car that is still whole takes it. A car is only taken
// from the waiting list when a position is free for it. The wave, not this, decides when the
// encounter is over, by counting its riders.
class CarWave : public engine::Component {
    QUIVER_COMPONENT(CarWave)

public:
    static void Reflect(auto& type) {
        type.Field("_wave", &CarWave::_wave)
            .Field("_cars", &CarWave::_cars)
            .Field("_fightPositions", &CarWave::_fightPositions)
            .Field("_leftDitchPosition", &CarWave::_leftDitchPosition)
            .Field("_rightDitchPosition", &CarWave::_rightDitchPosition);
    }

    // Cars that join at once when the fight starts.
    static constexpr int FIRST_CARS = 2;

    void StartFight();
    // Sends up to `count` waiting cars, as long as positions are free.
    void GetCarToFight(int count);
    // A car in the fight blew up: its position is freed for the next one.
    void GetNewCar(RoadCar& car);
    void CarStartFight(RoadCar& car);

    AggressorWave* Wave() const { return _wave.Get(); }
    const std::vector<engine::Ref<RoadCar>>& Cars() const { return _cars; }
    const std::vector<engine::Ref<RoadCar>>& CarInFight() const { return _carInFight; }
    const std::vector<FightPosition>& FightPositions() const { return _fightPositions; }
    engine::Transform* LeftDitchPosition() const { return _leftDitchPosition.Get(); }
    engine::Transform* RightDitchPosition() const { return _rightDitchPosition.Get(); }

protected:
    void Awake() override;

private:
    engine::Transform* DitchFor(const RoadCar& car, const FightPosition& position) const;
    int FreePosition() const;

    engine::Ref<AggressorWave> _wave;
    std::vector<engine::Ref<RoadCar>> _cars;
    std::vector<FightPosition> _fightPositions;
    engine::Ref<engine::Transform> _leftDitchPosition;
    engine::Ref<engine::Transform> _rightDitchPosition;
    std::vector<engine::Ref<RoadCar>> _carInFight;
    // The index in _fightPositions held by each entry of _carInFight.
    std::vector<int> _carPositions;
};
