/*
 * Turns an accepted hit into one sequence: the interaction event, then the destroy event, then the
 * model swap. The damage amount and the freeze time play no part.
 */
#include "game/interactive/BreakableObject.h"

#include "engine/core/GameObject.h"

void BreakableObject::GetDamage(int damage, bool byArrow) {
    (void)damage;
    if (!byArrow || _canDestroyByBullet) {
        Interact();
        Broke();
    }
}

void BreakableObject::Freeze(float time, bool byArrow) {
    (void)time;
    if (!byArrow || _canDestroyByBullet) {
        GetDamage(0, byArrow);
    }
}

void BreakableObject::Broke() {
    // Listeners run before either model is switched.
    OnDestroy.Raise();
    if (engine::GameObject* whole = _object.Get()) {
        whole->SetActive(false);
    }
    if (engine::GameObject* broken = _brokenObject.Get()) {
        broken->SetActive(true);
    }
}
