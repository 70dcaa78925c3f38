/*
 * Computes where bodies and colliders sit in the world and maps Bullet's child indices back to
 * colliders. A record with `solo` set takes its frame from that collider; otherwise the transform
 * and centre of mass give it.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::ToBt;

btTransform ColliderWorldFrame(const Collider& collider) {
    const Transform& transform = collider.GetTransform();
    return ToBt(transform.TransformPoint(collider.ShapeCenter()), transform.Rotation());
}

btTransform BodyWorldFrame(const PhysicsBody& body) {
    if (body.solo != nullptr) {
        return ColliderWorldFrame(*body.solo);
    }
    const glm::quat rotation = body.transform->Rotation();
    // The offset turns with the body but is not scaled: centre (0,1,0) under a quarter turn about
    // Z moves a body at (5,0,0) to (4,0,0).
    return ToBt(body.transform->Position() + rotation * body.centerOfMass, rotation);
}

bool PhysicsBody::IsDynamic() const {
    // Asks the Rigidbody's current setting, whereas IsKinematic below reads the flag last given to
    // Bullet.
    return rigidbody != nullptr && !rigidbody->IsKinematic();
}

bool PhysicsBody::IsKinematic() const {
    return body != nullptr && body->isKinematicObject();
}

Collider* PhysicsBody::ColliderAt(int childIndex) const {
    if (solo != nullptr) {
        return solo;
    }
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < colliders.size()) {
        return colliders[static_cast<size_t>(childIndex)];
    }
    // A triangle mesh inside a compound reports its triangle instead of its child index.
    for (size_t i = 0; i < colliders.size(); ++i) {
        if (compound->getChildShape(static_cast<int>(i))->isConcave()) {
            return colliders[i];
        }
    }
    return colliders.empty() ? nullptr : colliders.front();
}

}  // namespace engine
