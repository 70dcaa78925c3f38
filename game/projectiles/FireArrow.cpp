/*
 * Splits a hit in two: Arrow calls GiveDamage first, which spares enemy parts, then GetCollision,
 * which burns whatever has an IBurn, enemy or not.
 */
#include "game/projectiles/FireArrow.h"

#include "engine/core/GameObject.h"

void FireArrow::GiveDamage(IDamagable& damagable, bool enemy, bool headshot) {
    (void)headshot;
    if (!enemy) {
        damagable.GetDamage(damage, true);
    }
}

void FireArrow::GetCollision(const engine::Collision& other) {
    if (other.gameObject != nullptr) {
        if (IBurn* burnable = other.gameObject->GetComponent<IBurn>()) {
            burnable->Burn(burnTime);
        }
    }
}
