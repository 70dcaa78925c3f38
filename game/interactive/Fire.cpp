/*
 * Hits interactive objects that enter the trigger, marked as not by an arrow, so an ArrowBox
 * ignores it.
 */
#include "game/interactive/Fire.h"

#include "engine/core/GameObject.h"
#include "game/interactive/InteractionObjects.h"
#include "game/projectiles/DamageContracts.h"

void Fire::OnTriggerEnter(engine::Collider& other) {
    InteractionObjects* interactive = other.GetGameObject().GetComponent<InteractionObjects>();
    // The cast goes across to a separate base class and yields null for a null component.
    if (auto* damagable = dynamic_cast<IDamagable*>(interactive)) {
        damagable->GetDamage(1, false);
    }
}
