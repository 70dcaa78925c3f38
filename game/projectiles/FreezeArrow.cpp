#include "game/projectiles/FreezeArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"

void FreezeArrow::GiveDamage(IDamagable& damagable, bool enemy, bool headshot) {
    (void)enemy;
    if (headshot) {
        const engine::Component* owner = dynamic_cast<const engine::Component*>(&damagable);
        StartRoutine(HeadDamage(owner != nullptr ? owner->Handle() : engine::ObjectHandle{}, &damagable));
    }
}

engine::Routine FreezeArrow::HeadDamage(engine::ObjectHandle target, IDamagable* damagable) {
    co_await engine::WaitEndOfFrame();
    co_await engine::WaitNextFrame();
    // The head may be gone by now; only a living target takes the hit.
    if (engine::Object::IsAlive(target)) {
        damagable->GetDamage(damage, true);
    }
}

void FreezeArrow::GetCollision(const engine::Collision& other) {
    if (other.gameObject != nullptr) {
        if (IFreeze* freezable = other.gameObject->GetComponent<IFreeze>()) {
            freezable->Freeze(freezeTime, true);
        }
    }
    if (const FreezeExplose* burst = _freezeExplose.Get()) {
        FreezeExplose& copy = engine::Instantiate(*burst, GetGameObject().GetTransform().Position(), engine::rotation::IDENTITY);
        copy.Activate(_radius, freezeTime, nullptr);
    }
}
