#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/projectiles/DamageContracts.h"
#include "game/road/RoadCar.h"

// A weak spot of a road car (the fuel tank): its first hits are ordinary hits on the car, the hit
// that uses up its _health blows the car up. Something heavy counts as one ordinary hit here.
class DeadCarPart : public engine::Component, public IDamagable {
    QUIVER_COMPONENT(DeadCarPart)

public:
    static void Reflect(auto& type) { type.Field("_car", &DeadCarPart::_car).Field("_health", &DeadCarPart::_health); }

    void GetDamage(int damage, bool byArrow) override;
    void GetCriticalDamage(bool byArrow) override;

    RoadCar* Car() const { return _car.Get(); }
    int Health() const { return _health; }

private:
    engine::Ref<RoadCar> _car;
    int _health = 2;
};
