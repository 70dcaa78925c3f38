#pragma once

#include "game/enemies/Armor.h"

// Armour of the big armoured enemy: it never wears through. Every hit on it only tells the enemy
// (which takes a point of its boss health); a critical hit still knocks it off like any armour.
class BossArmor : public Armor {
    QUIVER_COMPONENT(BossArmor)

public:
    static void Reflect(auto& type) { Armor::Reflect(type); }

    void GetDamage(int damage, bool byArrow) override;
};
