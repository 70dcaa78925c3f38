/*
 * Freezes whatever lies within a sphere around its object at the moment Activate is called, then
 * keeps the object alive until its particles have had time to play out.
 */
#include "game/projectiles/FreezeExplose.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/projectiles/DamageContracts.h"

void FreezeExplose::Activate(float radius, float time, const engine::Collider* owner) {
    _radius = radius;
    const glm::vec3 center = GetGameObject().GetTransform().Position();
    engine::Physics::OverlapSphere(center, radius, engine::Physics::ALL_LAYERS, _found);
    for (engine::Collider* collider : _found) {
        // The owner's collider is skipped, so whoever set off the burst is not frozen through it.
        if (collider == owner) {
            continue;
        }
        if (IFreeze* freezable = collider->GetGameObject().GetComponent<IFreeze>()) {
            freezable->Freeze(time, false);
        }
    }
    StartRoutine(WaitAndDestroy());
}

engine::Routine FreezeExplose::WaitAndDestroy() {
    // An effect lasting 2 seconds keeps the object for 3 game seconds.
    co_await engine::WaitGameSeconds(engine::ParticleSystem::DurationOf(_particleSystem.Get()) + 1.0f);
    engine::Destroy(&GetGameObject());
}
