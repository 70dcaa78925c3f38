#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// Whether a query reports trigger colliders.
enum class QueryTriggers : uint8_t {
    UseGlobal,  // Physics::QueriesHitTriggers(), true unless the game turns it off.
    Ignore,
    Collide,
};

// What a ray found. The pointers are valid until objects are next destroyed (end of frame).
struct RaycastHit {
    glm::vec3 point{0.0f};
    // Unit world normal of the surface hit, facing the ray.
    glm::vec3 normal{0.0f};
    // Metres from the ray's origin.
    float distance = 0.0f;
    Collider* collider = nullptr;
    // The collider's body, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    // The body's object, or the collider's own when it has no body.
    GameObject* gameObject = nullptr;
};

}  // namespace engine
