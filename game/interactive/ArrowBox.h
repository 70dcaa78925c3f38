#pragma once

#include "game/interactive/InteractionObjects.h"
#include "game/player/WeaponType.h"
#include "game/pools/PoolType.h"
#include "game/projectiles/DamageContracts.h"

// A crate that hands the hero a special bow when an arrow opens it (blasts and fire do not).
class ArrowBox : public InteractionObjects, public IDamagable, public IFreeze {
    QUIVER_COMPONENT(ArrowBox)

public:
    static void Reflect(auto& type) {
        type.Field("_weaponType", &ArrowBox::_weaponType).Field("poolType", &ArrowBox::poolType);
    }

    void GetDamage(int damage, bool byArrow) override;
    void GetCriticalDamage(bool byArrow) override { GetDamage(0, byArrow); }
    void Freeze(float time, bool byArrow) override {
        (void)time;
        GetDamage(0, byArrow);
    }
    void GiveArrowToPlayer();
    void SpawnParticles();

private:
    WeaponType _weaponType = WeaponType::Common;
    PoolType poolType = PoolType::IceBox;
};
