/*
 * Sends every kind of hit, whatever its strength or source, through GetDamage to Explose, where
 * _explosed lets only the first call through.
 */
#pragma once

#include "engine/core/Ref.h"
#include "game/interactive/InteractionObjects.h"
#include "game/projectiles/DamageContracts.h"
#include "game/projectiles/Explose.h"

// Explodes when anything reaches it, once; its blast may set off more dynamite at once.
class Dynamite : public InteractionObjects, public IDamagable, public IFreeze {
    QUIVER_COMPONENT(Dynamite)

public:
    static void Reflect(auto& type) {
        type.Field("_explose", &Dynamite::_explose)
            .Field("_damage", &Dynamite::_damage)
            .Field("_radius", &Dynamite::_radius)
            .Field("_power", &Dynamite::_power);
    }

    void GetDamage(int damage, bool byArrow) override;
    void GetCriticalDamage(bool byArrow) override { GetDamage(0, byArrow); }
    void Freeze(float time, bool byArrow) override {
        (void)time;
        GetDamage(0, byArrow);
    }
    void Explose();
    bool Exploded() const { return _explosed; }

private:
    void Dead();

    // When unset, no blast is created, but the object still counts as exploded and is destroyed.
    engine::Ref<::Explose> _explose;
    int _damage = 5;
    float _radius = 5.0f;
    float _power = 500.0f;
    bool _explosed = false;
};
