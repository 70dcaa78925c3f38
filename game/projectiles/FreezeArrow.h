#pragma once

#include "engine/core/Ref.h"
#include "game/projectiles/Arrow.h"
#include "game/projectiles/FreezeExplose.h"

// Freezes what it hits and, with a burst, everything freezable around; it damages a head only (a
// frame after freezing it).
class FreezeArrow : public Arrow {
    QUIVER_COMPONENT(FreezeArrow)

public:
    static void Reflect(auto& type) {
        Arrow::Reflect(type);
        type.Field("freezeTime", &FreezeArrow::freezeTime)
            .Field("_radius", &FreezeArrow::_radius)
            .Field("_freezeExplose", &FreezeArrow::_freezeExplose);
    }

protected:
    void GiveDamage(IDamagable& damagable, bool enemy, bool headshot) override;
    void GetCollision(const engine::Collision& other) override;

private:
    // The part hit, as the component that took the hit.
    engine::Routine HeadDamage(engine::Ref<engine::Component> target);

    float freezeTime = 3.0f;
    float _radius = 3.0f;
    engine::Ref<FreezeExplose> _freezeExplose;
};
