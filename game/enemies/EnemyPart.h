#pragma once

#include "engine/core/Event.h"
#include "game/enemies/Part.h"
#include "game/projectiles/DamageContracts.h"

// A part of an enemy's body that arrows and blasts reach. It passes what reaches it on to the
// enemy it belongs to, which listens to these events: a hit costs the enemy this part, a critical
// hit kills it at once, freezing and burning take the whole enemy.
class EnemyPart : public Part, public IDamagable, public IFreeze, public IBurn {
    QUIVER_COMPONENT(EnemyPart)

public:
    static void Reflect(auto& type) { Part::Reflect(type); }

    engine::Event<EnemyPart&, int, bool> Damaged;
    engine::Event<EnemyPart&, bool> CriticallyDamaged;
    engine::Event<EnemyPart&, float, bool> Frozen;
    engine::Event<EnemyPart&, float> Burned;

    void GetDamage(int damage, bool byArrow) override { Damaged.Raise(*this, damage, byArrow); }
    void GetCriticalDamage(bool byArrow) override { CriticallyDamaged.Raise(*this, byArrow); }
    void Freeze(float time, bool byArrow) override { Frozen.Raise(*this, time, byArrow); }
    void Burn(float time) override { Burned.Raise(*this, time); }
};
