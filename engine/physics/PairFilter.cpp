/*
 * Decides for Bullet's broadphase whether two overlapping objects go on to collision detection.
 * Both layer masks must agree, then the owning Rigidbody of each side is compared, and at least
 * one side must be dynamic or a trigger.
 */
#include "engine/physics/PairFilter.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

Rigidbody* OwnerOf(const PhysicsBody& body) {
    if (body.rigidbody != nullptr) {
        return body.rigidbody;
    }
    return body.solo ? body.solo->AttachedRigidbody() : nullptr;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
        return false;
    }
    const PhysicsBody* a = BodyOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const PhysicsBody* b = BodyOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (a == nullptr || b == nullptr) {
        return true;
    }
    const Rigidbody* ownerA = OwnerOf(*a);
    const Rigidbody* ownerB = OwnerOf(*b);
    // Equal owners means parts of one body, including a solo trigger attached to it. Two ownerless
    // objects are dropped even when one is a trigger.
    if ((ownerA == nullptr && ownerB == nullptr) || ownerA == ownerB) {
        return false;
    }
    return a->IsDynamic() || b->IsDynamic() || a->trigger || b->trigger;
}

}  // namespace engine
