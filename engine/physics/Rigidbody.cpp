/*
 * Carries a component's mass, drag and motion requests to its Bullet body and reads velocities
 * back from it. The setters store a field and then tell the PhysicsWorld, while pushes and
 * velocity writes go straight to Bullet. Position and rotation are read from and written to the
 * Transform, which the world reconciles with Bullet when it syncs. The methods here read the
 * shared _world and _body pointers but never assign them, so either may be null and is checked
 * before use.
 */
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

using bullet::ToBt;
using bullet::ToGlm;

// The body forces act on: dynamic and in a world.
btRigidBody* Pushable(PhysicsBody* body) {
    // Kinematic bodies are filtered out here, so callers need a single null test for both "no
    // body" and "nothing can push it".
    if (body == nullptr || body->body->isStaticOrKinematicObject()) {
        return nullptr;
    }
    return body->body.get();
}

// A force or impulse as Bullet takes it, from a vector read in `mode`.
btVector3 Scaled(const btRigidBody& body, const glm::vec3& vector, ForceMode mode) {
    // Bullet multiplies a push by the inverse mass, so multiplying by the mass first cancels it.
    // With mass 4, a VelocityChange of 3 becomes an impulse of 12, and 12 × 0.25 gives 3 m/s
    // again.
    const btScalar inverseMass = body.getInvMass();
    const btScalar mass = inverseMass > 0 ? btScalar(1) / inverseMass : btScalar(0);
    if (mode == ForceMode::VelocityChange || mode == ForceMode::Acceleration) {
        return ToBt(vector) * mass;
    }
    return ToBt(vector);
}

// Instant modes change the velocity during the call; the other two go to Bullet's force
// accumulator and take effect over the next step.
bool IsInstant(ForceMode mode) {
    return mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
}

}  // namespace

Rigidbody::~Rigidbody() {
    if (_world != nullptr) {
        _world->RemoveRigidbody(*this);
    }
}

void Rigidbody::OnEnable() {
    // Without a physics world the component stays inert: _body remains null, so reads give zero
    // and pushes return early.
    if (PhysicsWorld* world = GetEngine().System<PhysicsWorld>()) {
        world->AddRigidbody(*this);
    }
}

void Rigidbody::OnDisable() {
    // Leaves through the stored pointer rather than a new lookup, so the body is removed from the
    // world it joined.
    if (_world != nullptr) {
        _world->RemoveRigidbody(*this);
    }
}

void Rigidbody::PropertiesChanged() {
    if (_world != nullptr) {
        _world->RigidbodyChanged(*this);
    }
}

void Rigidbody::SetMass(float mass) {
    _mass = mass;
    PropertiesChanged();
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    PropertiesChanged();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    _angularDrag = angularDrag;
    PropertiesChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    PropertiesChanged();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    // Setting the same value again does not notify the world, unlike the other setters, which
    // always do.
    if (_isKinematic != isKinematic) {
        _isKinematic = isKinematic;
        PropertiesChanged();
    }
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    _collisionDetectionMode = mode;
    PropertiesChanged();
}

glm::vec3 Rigidbody::Velocity() const {
    // Reads skip Pushable, so a kinematic body reports its velocity too.
    return _body ? ToGlm(_body->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (btRigidBody* body = Pushable(_body)) {
        body->setLinearVelocity(ToBt(velocity));
        // Bullet does not integrate a sleeping body, and setting a velocity does not wake it.
        body->activate();
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return _body ? ToGlm(_body->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    if (btRigidBody* body = Pushable(_body)) {
        body->setAngularVelocity(ToBt(angularVelocity));
        body->activate();
    }
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    const Transform& transform = GetTransform();
    // centerOfMass is an offset in the body's own frame, so it is rotated but not scaled. The pose
    // comes from the Transform, so a move made since the last step already counts.
    return transform.Position() + transform.Rotation() * (_body ? _body->centerOfMass : glm::vec3(0.0f));
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    // Spin adds ω × r: turning at (0, 2, 0) rad/s, a point (3, 0, 0) from the centre of mass gains
    // (0, 0, -6) m/s.
    return Velocity() + glm::cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

glm::vec3 Rigidbody::Position() const {
    return GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const {
    return GetTransform().Rotation();
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    GetTransform().SetPosition(position);
}

void Rigidbody::Teleport(const glm::vec3& position) {
    // A body not in a world yet starts where its transform is, without a move to make.
    if (_body != nullptr) {
        _body->teleported = true;
    }
    GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    GetTransform().SetRotation(rotation);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* body = Pushable(_body);
    if (body == nullptr) {
        return;
    }
    const btVector3 value = Scaled(*body, force, mode);
    if (IsInstant(mode)) {
        body->applyCentralImpulse(value);
    } else {
        body->applyCentralForce(value);
    }
    body->activate();
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* body = Pushable(_body);
    if (body == nullptr) {
        return;
    }
    btVector3 value = ToBt(torque);
    // Bullet applies the inverse inertia to a torque, so this cancels it as Scaled does for mass.
    // With inertia 0.5 about an axis, a change of 4 rad/s becomes 2, which Bullet turns back into
    // 4.
    if (mode == ForceMode::VelocityChange || mode == ForceMode::Acceleration) {
        // An angular change whatever the inertia: scale by the inertia about the world axes.
        value = body->getInvInertiaTensorWorld().inverse() * value;
    }
    if (IsInstant(mode)) {
        body->applyTorqueImpulse(value);
    } else {
        body->applyTorque(value);
    }
    body->activate();
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    btRigidBody* body = Pushable(PlacedBody());
    if (body == nullptr) {
        return;
    }
    const btVector3 value = Scaled(*body, force, mode);
    // Bullet expects the point relative to the centre of mass, in world axes; the offset is the
    // lever arm that adds spin.
    const btVector3 offset = ToBt(worldPoint) - body->getCenterOfMassPosition();
    if (IsInstant(mode)) {
        body->applyImpulse(value, offset);
    } else {
        body->applyForce(value, offset);
    }
    body->activate();
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    btRigidBody* body = Pushable(PlacedBody());
    if (body == nullptr) {
        return;
    }
    const glm::vec3 target = ToGlm(body->getCenterOfMassPosition());
    // Range and fall-off use the distance to the real centre; only the aim uses the lowered one.
    // With the centre at the origin, target (4, 0, 0), upwardsModifier 3, radius 10 and force 100,
    // the direction is (0.8, 0.6, 0), the fall-off 0.6 and the push (48, 36, 0).
    const float distance = glm::length(target - center);
    if (radius > 0.0f && distance > radius) {
        return;
    }
    const glm::vec3 from = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 direction = target - from;
    const float length = glm::length(direction);
    // A target on the aiming point has no direction, so it is pushed straight up instead of
    // dividing by zero.
    direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    AddForce(direction * (force * falloff), mode);
}

PhysicsBody* Rigidbody::PlacedBody() {
    // The sync covers the whole world, so it runs only when this body is marked dirty. _body is
    // read again afterwards for the return.
    if (_body != nullptr && _body->dirty && _world != nullptr) {
        _world->SyncTransforms();
    }
    return _body;
}

bool Rigidbody::IsSleeping() const {
    return _body != nullptr && _body->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = Pushable(_body)) {
        body->activate(true);
    }
}

void Rigidbody::Sleep() {
    if (btRigidBody* body = Pushable(_body)) {
        // Clearing both velocities makes them read zero at once and leaves no motion to resume if
        // the body is woken before the next step.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

}  // namespace engine
