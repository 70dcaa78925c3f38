/*
 * Forwards static calls to the PhysicsWorld of the current engine, looked up anew on each call so
 * that no pointer goes stale. Without a world, queries return empty results, getters return
 * defaults and setters do nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                      RaycastHit& hit, QueryTriggers triggers) {
    PhysicsWorld* world = Engine::CurrentSystem<PhysicsWorld>();
    return world != nullptr && world->Raycast(origin, direction, maxDistance, mask, hit, triggers);
}

// Differs from the overload above only in argument order and defaults. Passing maxDistance fourth
// selects that overload, so the call does not recurse.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggers triggers) {
    return Raycast(origin, direction, maxDistance, mask, hit, triggers);
}

size_t Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                           std::vector<RaycastHit>& hits, QueryTriggers triggers) {
    PhysicsWorld* world = Engine::CurrentSystem<PhysicsWorld>();
    if (world == nullptr) {
        // The caller reuses this vector, so results of an earlier query must not survive a call
        // made without a world.
        hits.clear();
        return 0;
    }
    return world->RaycastAll(origin, direction, maxDistance, mask, hits, triggers);
}

size_t Physics::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, std::vector<Collider*>& colliders,
                              QueryTriggers triggers) {
    PhysicsWorld* world = Engine::CurrentSystem<PhysicsWorld>();
    if (world == nullptr) {
        colliders.clear();
        return 0;
    }
    return world->OverlapSphere(center, radius, mask, colliders, triggers);
}

glm::vec3 Physics::Gravity() {
    PhysicsWorld* world = Engine::CurrentSystem<PhysicsWorld>();
    return world ? world->Gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    // A value set without a world is not remembered; Gravity() keeps returning its default.
    if (PhysicsWorld* world = Engine::CurrentSystem<PhysicsWorld>()) {
        world->SetGravity(gravity);
    }
}

bool Physics::QueriesHitTriggers() {
    PhysicsWorld* world = Engine::CurrentSystem<PhysicsWorld>();
    // True without a world, to match the documented default.
    return world == nullptr || world->QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* world = Engine::CurrentSystem<PhysicsWorld>()) {
        world->SetQueriesHitTriggers(hit);
    }
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = Engine::CurrentSystem<PhysicsWorld>()) {
        world->SyncTransforms();
    }
}

}  // namespace engine
