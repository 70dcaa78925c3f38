/*
 * Ties a collider's life to the PhysicsWorld: enabling adds it, and disabling or destruction
 * removes it. A non-null _world marks membership, so changes made outside a world are just stored
 * in the fields. GetWorldTriangles works from the transform and the virtual shape methods alone
 * and needs no world.
 */
#include "engine/physics/Collider.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Starts at 1, so no collider is given the 0 that the field defaults to.
uint64_t g_nextSequence = 1;

}  // namespace

Collider::Collider() : _sequence(g_nextSequence++) {}

Collider::~Collider() {
    if (_world != nullptr) {
        _world->RemoveCollider(*this);
    }
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger != isTrigger) {
        _isTrigger = isTrigger;
        ShapeChanged();
    }
}

void Collider::GetWorldTriangles(MeshData& mesh) const {
    const Transform& transform = GetTransform();
    // The mesh may already hold other geometry; only vertices appended from here on are moved into
    // world space.
    const size_t first = mesh.positions.size();
    AppendShapeTriangles(transform.LossyScale(), mesh);
    // The same placement the world gives the shape: its centre carried by the full transform,
    // turned like the object.
    const glm::vec3 origin = transform.TransformPoint(ShapeCenter());
    const glm::quat rotation = transform.Rotation();
    for (size_t i = first; i < mesh.positions.size(); ++i) {
        // Scale is already in the appended vertices, so just rotation and translation are applied;
        // using the full transform here would scale them twice.
        mesh.positions[i] = origin + rotation * mesh.positions[i];
    }
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = GetEngine().System<PhysicsWorld>()) {
        world->AddCollider(*this);
    }
}

void Collider::OnDisable() {
    if (_world != nullptr) {
        _world->RemoveCollider(*this);
    }
}

void Collider::ShapeChanged() {
    if (_world != nullptr) {
        _world->ColliderChanged(*this);
    }
}

}  // namespace engine
