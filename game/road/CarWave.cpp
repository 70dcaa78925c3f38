/*
 * Feeds waiting cars into free fight positions. EndShopping starts the first batch; after that
 * each sent car's OnDead leads to GetNewCar, which frees its position and asks for one
 * replacement. _carInFight and _carPositions are parallel lists, so entries must be added and
 * erased in both together.
 */
#include "game/road/CarWave.h"

#include "engine/core/Trace.h"
#include "game/road/RoadCar.h"

void CarWave::Awake() {
    if (AggressorWave* wave = _wave.Get()) {
        wave->EndShopping.Subscribe<&CarWave::StartFight>(this);
    }
    _carInFight.reserve(_cars.size());
    _carPositions.reserve(_cars.size());
}

void CarWave::StartFight() {
    GetCarToFight(FIRST_CARS);
}

int CarWave::FreePosition() const {
    for (size_t i = 0; i < _fightPositions.size(); ++i) {
        if (!_fightPositions[i].IsBusy()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

engine::Transform* CarWave::DitchFor(const RoadCar& car, const FightPosition& position) const {
    // Picks the ditch on the position's own side, or the opposite one when MoveToOtherCar is true:
    // Left with true gives right, Right with true gives left.
    const bool left = (position.Side == Side::Left) != car.MoveToOtherCar();
    return left ? _leftDitchPosition.Get() : _rightDitchPosition.Get();
}

void CarWave::GetCarToFight(int count) {
    for (int sent = 0; sent < count;) {
        const int free = FreePosition();
        if (free < 0 || _cars.empty()) {
            return;
        }
        RoadCar* car = _cars.front().Get();
        _cars.erase(_cars.begin());
        // A car shot to pieces while it waited has nobody left to send.
        if (car == nullptr || car->IsDead()) {
            // Skipping does not raise sent, so a wreck does not use up one of the requested cars.
            continue;
        }
        FightPosition& position = _fightPositions[static_cast<size_t>(free)];
        _carInFight.emplace_back(car);
        _carPositions.push_back(free);
        car->OnDead.Subscribe<&CarWave::GetNewCar>(this);
        // Marked busy before the next pass, or FreePosition would hand out the same index again.
        position.SetIsBusy(true);
        engine::Trace::Event("CarWave", "Send").Field("car", car->Name()).Field("position", free);
        car->StartMove(position, DitchFor(*car, position));
        ++sent;
    }
}

void CarWave::GetNewCar(RoadCar& car) {
    car.OnDead.Unsubscribe<&CarWave::GetNewCar>(this);
    for (size_t i = 0; i < _carInFight.size(); ++i) {
        if (_carInFight[i].Get() != &car) {
            continue;
        }
        // Freed before GetCarToFight looks for a place, so the replacement can take this very
        // position.
        _fightPositions[static_cast<size_t>(_carPositions[i])].SetIsBusy(false);
        _carInFight.erase(_carInFight.begin() + static_cast<std::ptrdiff_t>(i));
        _carPositions.erase(_carPositions.begin() + static_cast<std::ptrdiff_t>(i));
        GetCarToFight(1);
        return;
    }
}

void CarWave::CarStartFight(RoadCar& car) {
    for (const engine::Ref<Enemy>& passenger : car.Passengers()) {
        if (Enemy* rider = passenger.Get()) {
            rider->SetSpecialConditionsToAggro(false);
            rider->StartAggro();
        }
    }
}
