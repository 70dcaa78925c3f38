#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/projectiles/DamageContracts.h"

class Boss;

// A collider piece of a vehicle boss's model: arrows and blasts hit it, and it hands every hit
// on to its boss as one plain hit, however large (byArrow is dropped, so a boss never takes the
// arrow paths of an enemy). A freeze reaches the boss unchanged.
class Vehicle : public engine::Component, public IDamagable, public IFreeze {
    QUIVER_COMPONENT(Vehicle)

public:
    static void Reflect(auto& type) { type.Field("_boss", &Vehicle::_boss); }

    void GetDamage(int damage, bool byArrow) final;
    void GetCriticalDamage(bool byArrow) final;
    void Freeze(float time, bool byArrow) final;

    ::Boss* Boss() const { return _boss.Get(); }

protected:
    engine::Ref<::Boss> _boss;
};
