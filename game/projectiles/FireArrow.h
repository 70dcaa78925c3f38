#pragma once

#include "game/projectiles/Arrow.h"

// Sets on fire what it hits; an enemy part takes no direct damage from it, other damageable things
// do. Like every arrow it lingers the hero's look time in an enemy it hit.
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
