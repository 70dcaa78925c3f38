#pragma once

#include "engine/core/Ref.h"
#include "game/enemies/Part.h"
#include "game/projectiles/DamageContracts.h"

class BossCar;

// A collider piece of the car's driver. Nothing here hurts the driver himself: every hit, however
// large, is one plain hit on the car, and a freeze reaches the car unchanged.
class DriverPart : public Part, public IDamagable, public IFreeze {
    QUIVER_COMPONENT(DriverPart)

public:
    static void Reflect(auto& type) {
        Part::Reflect(type);
        type.Field("_bossCar", &DriverPart::_bossCar);
    }

    void GetDamage(int damage, bool byArrow) final;
    void GetCriticalDamage(bool byArrow) final;
    void Freeze(float time, bool byArrow) final;

    ::BossCar* BossCar() const { return _bossCar.Get(); }

private:
    engine::Ref<::BossCar> _bossCar;
};
