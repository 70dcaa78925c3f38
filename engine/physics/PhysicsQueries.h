#pragma once

// Ray and overlap queries over the Bullet world. Internal to engine/physics: PhysicsWorld owns one
// and brings the world up to date before each query.

#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class PhysicsQueries {
public:
    // Rays longer than this are cut to it.
    static constexpr float MAX_RAY_DISTANCE = 100000.0f;

    explicit PhysicsQueries(btCollisionWorld& world);

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                 bool hitTriggers, RaycastHit& hit);
    size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                      bool hitTriggers, std::vector<RaycastHit>& hits);
    size_t OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, bool hitTriggers,
                         std::vector<Collider*>& colliders);

private:
    btCollisionWorld& _world;
    btSphereShape _sphere{1.0f};
    btCollisionObject _sphereObject;
};

}  // namespace engine
