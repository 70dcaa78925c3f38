#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldType.h"

namespace engine {

class PhysicsWorld;
struct PhysicsBody;

// How AddForce and its kin read their vector.
enum class ForceMode : uint8_t {
    Force,           // Newtons, spread over the next step: mass matters.
    Impulse,         // Newton-seconds, applied at once: mass matters.
    VelocityChange,  // Metres per second added at once, whatever the mass.
    Acceleration,    // Metres per second squared over the next step, whatever the mass.
};

enum class CollisionDetectionMode : uint8_t {
    Discrete,
    // Sweeps the body between steps so that a fast small body (an arrow) cannot pass through a
    // thin wall. Costs a sweep per step while the body moves fast.
    Continuous,
};

template <>
struct EnumTraits<ForceMode> {
    static constexpr EnumEntry entries[] = {
        {"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 3}};
};

template <>
struct EnumTraits<CollisionDetectionMode> {
    static constexpr EnumEntry entries[] = {{"Discrete", 0}, {"Continuous", 1}};
};

// A body moved by physics. Dynamic bodies write their pose to their transform after every step;
// kinematic ones follow their transform every step (the move shows as velocity at contacts) and
// are pushed by nothing. Moving a dynamic body's transform, or an ancestor's, teleports the body
// and keeps its velocity. The colliders on this object and on descendants without a body of
// their own make up its shape; the centre of mass is the volume-weighted centre of their shapes.
//
// Velocities are world space: metres per second and radians per second. Everything reads zero
// and forces do nothing while the body is not in the world (inactive object, or no physics world).
class Rigidbody final : public Component {
    QUIVER_COMPONENT(Rigidbody)

public:
    // Before colliders, so that they find their body in place.
    static constexpr int CreationPriority = -5;

    static void Reflect(auto& type) {
        type.Field("mass", &Rigidbody::_mass)
            .Field("drag", &Rigidbody::_drag)
            .Field("angularDrag", &Rigidbody::_angularDrag)
            .Field("useGravity", &Rigidbody::_useGravity)
            .Field("isKinematic", &Rigidbody::_isKinematic)
            .Field("collisionDetectionMode", &Rigidbody::_collisionDetectionMode);
    }

    ~Rigidbody() override;

    // Kilograms. [Limit: > 0; smaller values are raised to 1e-7 with a warning]
    float Mass() const { return _mass; }
    void SetMass(float mass);
    // Linear drag: velocity loses drag × velocity per second. [Limit: >= 0]
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic);
    CollisionDetectionMode GetCollisionDetectionMode() const { return _collisionDetectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);
    // Velocity of a world point carried by the body.
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;
    glm::vec3 WorldCenterOfMass() const;

    // The object's world placement; moving it through here is a kinematic move for a kinematic
    // body (its velocity at contacts shows the move) and a teleport for a dynamic one.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    // Places the body at `position` at once. For a kinematic body the jump does not show as
    // velocity at contacts (a MovePosition does), so what rests on it is not dragged along.
    void Teleport(const glm::vec3& position);

    // Forces and torques act on dynamic bodies only and wake them.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // A push away from `center`, falling off linearly to zero at `radius` and zero beyond it
    // (radius 0 means no fall-off). The push is aimed from `center` moved down by
    // `upwardsModifier` metres, so positive values lift the body; it acts at the centre of mass.
    void AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // A sleeping body costs almost nothing until something touches it or a force wakes it.
    bool IsSleeping() const;
    void WakeUp();
    // Stops the body and puts it to sleep.
    void Sleep();

    // Engine side: the world's record of this body, or null while it is not in a world.
    PhysicsBody* Body() const { return _body; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The body where its object stands: one added or changed since the last step is placed first,
    // so pushes aimed from a point see its real centre of mass. Null for none.
    PhysicsBody* PlacedBody();
    friend class PhysicsWorld;

    void PropertiesChanged();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    CollisionDetectionMode _collisionDetectionMode = CollisionDetectionMode::Discrete;

    PhysicsWorld* _world = nullptr;
    PhysicsBody* _body = nullptr;
};

}  // namespace engine
