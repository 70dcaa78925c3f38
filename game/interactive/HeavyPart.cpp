/*
 * Passes a critical hit, marked as not by an arrow, to the struck object's IDamagable; an ArrowBox
 * therefore ignores it.
 */
#include "game/interactive/HeavyPart.h"

#include "engine/core/GameObject.h"
#include "game/projectiles/DamageContracts.h"

void HeavyPart::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject != nullptr) {
        if (IDamagable* damagable = collision.gameObject->GetComponent<IDamagable>()) {
            damagable->GetCriticalDamage(false);
        }
    }
}
