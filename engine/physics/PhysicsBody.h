#pragma once

// The world's record of one Bullet object. Internal to engine/physics.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>

#include "engine/core/ObjectPool.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;
class Transform;

namespace detail {

// A collider's Bullet shape and whatever the shape reads from (mesh memory).
struct ColliderShape {
    static void* operator new(size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* block, size_t size) { ObjectPool::Free(block, size); }

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> unscaled;
    std::unique_ptr<btStridingMeshInterface> triangles;
    std::shared_ptr<const void> meshOwner;
};

}  // namespace detail

// One object in the Bullet world: either a Rigidbody with its colliders as one compound shape,
// or a collider on its own (a static collider or a trigger).
struct PhysicsBody {
    // Bodies come and go with the objects of play: their records reuse each other's blocks.
    static void* operator new(size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* block, size_t size) { ObjectPool::Free(block, size); }

    std::unique_ptr<btRigidBody> body;
    // Rigidbody bodies: one child per collider, in `colliders` order.
    std::unique_ptr<btCompoundShape> compound;
    Rigidbody* rigidbody = nullptr;
    // Static colliders and triggers: the collider itself.
    Collider* solo = nullptr;
    std::vector<Collider*, PoolAllocator<Collider*>> colliders;
    // The joints holding this body in Bullet (JointSet's own list of them).
    std::vector<Joint*, PoolAllocator<Joint*>> joints;
    Transform* transform = nullptr;
    uint64_t transformVersion = 0;
    // The body's origin (its centre of mass) in its transform's frame, without scale.
    glm::vec3 centerOfMass{0.0f};
    // Static colliders and triggers: the lossy scale their shape was built for.
    glm::vec3 scale{1.0f};
    // Dynamic bodies: the velocity before the last step, for contacts (a kinematic body's is
    // Bullet's own, which the step does not change).
    btVector3 preStepVelocity{0, 0, 0};
    int layer = 0;
    // The transform's depth below its root, as of its hierarchy serial `depthSerial` (dynamic
    // bodies are written back parents first).
    int depth = 0;
    uint64_t depthSerial = UINT64_MAX;
    size_t index = 0;
    bool inWorld = false;
    // The compound, mass or flags must be rebuilt before the next step or query.
    bool dirty = true;
    // The colliders' shapes must be built again too (a mesh collider's depends on the mode).
    bool reshape = false;
    bool trigger = false;
    // Bullet moves the body only as told, and turns each move into a velocity: kinematic
    // Rigidbody bodies (as their properties were last applied) and triggers.
    bool kinematic = false;
    // Moved by Rigidbody::Teleport since the world last placed it.
    bool teleported = false;
    // Some collider sits on an object below the body's own, so moves as a child of the compound.
    bool movingChildren = false;

    bool IsDynamic() const;
    // Bullet simulates the body, as its properties were last applied: the bodies to write back.
    bool Simulated() const { return rigidbody != nullptr && !kinematic; }
    bool IsKinematic() const;
    // The collider a Bullet child index names (compound bodies) or the collider itself.
    Collider* ColliderAt(int childIndex) const;
};

// Where a collider's shape sits in the world: its centre carried by the full transform (scale
// included), turned like the object.
btTransform ColliderWorldFrame(const Collider& collider);
// A body's frame: its object's placement moved to the centre of mass.
btTransform BodyWorldFrame(const PhysicsBody& body);

inline PhysicsBody* BodyOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
}

}  // namespace engine
