#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "game/aggressors/Aggressor.h"
#include "game/projectiles/DamageContracts.h"

// A practice target of the shooting range: it takes arrows like any damageable thing, flashes
// when hit, and after `health` hits tips over backwards and counts as beaten for its wave (it is
// an aggressor of the wave it stands in, so clearing the range moves the level on).
class RangeTarget : public Aggressor, public IDamagable {
    QUIVER_COMPONENT(RangeTarget)

public:
    static void Reflect(auto& type) {
        Aggressor::Reflect(type);
        type.Field("health", &RangeTarget::health)
            .Field("_renderer", &RangeTarget::_renderer)
            .Field("_hitColor", &RangeTarget::_hitColor);
    }

    void GetDamage(int damage, bool byArrow) override;
    void GetCriticalDamage(bool byArrow) override;
    using Aggressor::GetDamage;

    int Health() const { return health; }
    int Hits() const { return _hits; }

private:
    void Fall();
    engine::Routine Flash();

    int health = 1;
    int _hits = 0;
    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Color _hitColor{1.0f, 0.9f, 0.3f, 1.0f};
};
