#include "game/projectiles/Explose.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/projectiles/DamageContracts.h"

void Explose::Activate(int damage, float radius, float power, const engine::Collider* owner) {
    (void)power;
    if (!_damaged) {
        // An inert blast still shows its effect, and must not stay behind once it has played.
        StartRoutine(WaitAndDestroy());
        return;
    }
    _radius = radius;
    const glm::vec3 center = GetGameObject().GetTransform().Position();
    engine::Physics::OverlapSphere(center, radius, _mask, _found);
    engine::Trace::Event("Explose", "Activate").Field("damage", damage).Field("radius", radius).Field("colliders",
        static_cast<int64_t>(_found.size()));
    // Damage may set off more blasts; each queries into its own list.
    for (engine::Collider* collider : _found) {
        if (collider == owner) {
            continue;
        }
        if (IDamagable* damagable = collider->GetGameObject().GetComponent<IDamagable>()) {
            damagable->GetDamage(damage, false);
        }
    }
    StartRoutine(WaitAndDestroy());
}

engine::Routine Explose::WaitAndDestroy() {
    co_await engine::WaitGameSeconds(engine::ParticleSystem::DurationOf(_particleSystem.Get()) + 1.0f);
    engine::Destroy(&GetGameObject());
}
