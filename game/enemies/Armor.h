#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/projectiles/DamageContracts.h"

// A piece of armour over an enemy's body, with its own collider and rigid body. It severs
// nothing: it tells its enemy of every hit (the enemy listens to the events) and, once its health
// is used up or on critical damage, breaks off and falls as a loose physics object.
class Armor : public engine::Component, public IDamagable, public IFreeze {
    QUIVER_COMPONENT(Armor)

public:
    static void Reflect(auto& type) { type.Field("_health", &Armor::_health); }

    engine::Event<> OnGetDamage;
    engine::Event<Armor&> OnGetCriticalDamage;
    engine::Event<> OnDestroy;
    engine::Event<float> OnFreeze;

    void GetCriticalDamage(bool byArrow) final;
    void Freeze(float time, bool byArrow) final;
    // The boss armour only reports the hit and never breaks.
    void GetDamage(int damage, bool byArrow) override;

    // Detaches the piece to the scene root, keeping its placement, and lets it drop. A piece that
    // already fell just falls again.
    void Fall();

    int Health() const { return _health; }

protected:
    void Awake() override;

private:
    void BreakOff();

    int _health = 1;
    engine::Ref<engine::Rigidbody> _rb;
};
