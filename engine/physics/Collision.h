#pragma once

#include <span>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One point of a contact, seen from the side that receives it.
struct ContactPoint {
    // World position, midway between the two surfaces.
    glm::vec3 point{0.0f};
    // Unit world normal pointing from the other collider towards this one (the way this side is
    // pushed out).
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // Metres; negative while the two overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A new contact, handed to OnCollisionEnter of the components on each side. Everything here is
// valid during the call only: keep Refs, not these pointers, beyond it.
struct Collision {
    // The other side's collider (never null).
    Collider* collider = nullptr;
    // The body that collider belongs to, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    // The other side's object: that of its body, or the collider's own object when it has none.
    GameObject* gameObject = nullptr;
    // Velocity of the other side relative to this one just before the step that made the
    // contact (metres per second).
    glm::vec3 relativeVelocity{0.0f};
    std::span<const ContactPoint> contacts;
};

}  // namespace engine
