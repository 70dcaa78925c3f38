/*
 * Freezes at the moment of contact and delays the damage of a headshot. Arrow calls GiveDamage
 * before GetCollision, so the damage is put in a routine that resumes after the freeze has been
 * applied.
 */
#include "game/projectiles/FreezeArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"

void FreezeArrow::GiveDamage(IDamagable& damagable, bool enemy, bool headshot) {
    (void)enemy;
    if (headshot) {
        // IDamagable is no component, so it is cast across to the Component that implements it,
        // which a Ref can hold over the wait.
        StartRoutine(HeadDamage(dynamic_cast<engine::Component*>(&damagable)));
    }
}

engine::Routine FreezeArrow::HeadDamage(engine::Ref<engine::Component> target) {
    co_await engine::WaitEndOfFrame();
    co_await engine::WaitNextFrame();
    // The head may be gone by now; only a living target takes the hit.
    if (auto* damagable = dynamic_cast<IDamagable*>(target.Get())) {
        damagable->GetDamage(damage, true);
    }
}

void FreezeArrow::GetCollision(const engine::Collision& other) {
    if (other.gameObject != nullptr) {
        if (IFreeze* freezable = other.gameObject->GetComponent<IFreeze>()) {
            freezable->Freeze(freezeTime, true);
        }
    }
    // Outside the check above, so the burst appears even when the thing hit cannot freeze.
    if (const FreezeExplose* burst = _freezeExplose.Get()) {
        FreezeExplose& copy = engine::Instantiate(*burst, GetGameObject().GetTransform().Position(), engine::rotation::IDENTITY);
        copy.Activate(_radius, freezeTime, nullptr);
    }
}
