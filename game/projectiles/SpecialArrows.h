#pragma once

#include "engine/core/Ref.h"
#include "game/projectiles/Arrow.h"
#include "game/projectiles/Explosions.h"

// Sets on fire what it hits; an enemy part takes no direct damage from it, other damageable things
// do. After any damageable hit it lingers the hero's look time.
class FireArrow : public Arrow {
    QUIVER_COMPONENT(FireArrow)

public:
    static void Reflect(auto& type) {
        Arrow::Reflect(type);
        type.Field("burnTime", &FireArrow::burnTime);
    }

protected:
    void GiveDamage(IDamagable& damagable, bool enemy, bool headshot) override;
    void GetCollision(const engine::Collision& other) override;

private:
    float burnTime = 3.0f;
};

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
    engine::Routine HeadDamage(engine::ObjectHandle target, IDamagable* damagable);

    float freezeTime = 3.0f;
    float _radius = 3.0f;
    engine::Ref<FreezeExplose> _freezeExplose;
};

// Sets off a blast where it lands, of its own damage, besides the direct hit.
class ExploseArrow : public Arrow {
    QUIVER_COMPONENT(ExploseArrow)

public:
    static void Reflect(auto& type) {
        Arrow::Reflect(type);
        type.Field("radius", &ExploseArrow::radius).Field("power", &ExploseArrow::power).Field("_explose", &ExploseArrow::_explose);
    }

protected:
    void EffectBeforeDie() override;

private:
    float radius = 5.0f;
    float power = 500.0f;
    engine::Ref<Explose> _explose;
};
