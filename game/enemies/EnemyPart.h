#pragma once

#include "engine/core/Ref.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/Part.h"
#include "game/projectiles/DamageContracts.h"

// A part of an enemy's body that arrows, blasts, fire and heavy objects reach. It hands every
// such call to the body it belongs to: any hit costs the enemy this part (the amount does not
// matter), a critical hit kills it at once, freezing and burning take the whole enemy.
class EnemyPart : public Part, public IDamagable, public IFreeze, public IBurn {
    QUIVER_COMPONENT(EnemyPart)

public:
    static void Reflect(auto& type) {
        Part::Reflect(type);
        type.Field("_enemyBody", &EnemyPart::_enemyBody);
    }

    void GetDamage(int damage, bool byArrow) final;
    void GetCriticalDamage(bool byArrow) final;
    void Freeze(float time, bool byArrow) final;
    void Burn(float time) final;
    void Dead();

    ::EnemyBody* EnemyBody() const { return _enemyBody.Get(); }

private:
    engine::Ref<::EnemyBody> _enemyBody;
};
