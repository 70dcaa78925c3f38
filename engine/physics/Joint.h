#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A limit pair in degrees.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;

    static void Reflect(auto& type) { type.Field("min", &JointLimits::min).Field("max", &JointLimits::max); }
};

// One limit in degrees.
struct SoftJointLimit {
    float limit = 0.0f;

    static void Reflect(auto& type) { type.Field("limit", &SoftJointLimit::limit); }
};

// Base of the joints that tie the Rigidbody on this object to `connectedBody` (or to the world
// when that is empty). The two linked bodies do not collide with each other unless
// enableCollision. The joint is made when both bodies are in the world, from where they are then:
// `anchor` is a point in this object's space, `axis` a direction in it.
class Joint : public Component {
    QUIVER_COMPONENT(Joint)

public:
    ~Joint() override;

    static void Reflect(auto& type) {
        type.Field("connectedBody", &Joint::_connectedBody)
            .Field("anchor", &Joint::_anchor)
            .Field("axis", &Joint::_axis)
            .Field("enableCollision", &Joint::_enableCollision);
    }

    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    glm::vec3 Anchor() const { return _anchor; }
    void SetAnchor(const glm::vec3& anchor);
    glm::vec3 Axis() const { return _axis; }
    void SetAxis(const glm::vec3& axis);
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);

    // True while the joint holds its bodies in the world.
    bool IsJoined() const { return _constraint != nullptr; }
    // The Bullet constraint while joined, else null.
    const btTypedConstraint* Constraint() const { return _constraint.get(); }

    // Engine side: the constraint between frames whose X axis is `axis` and whose Y axis is
    // SecondaryAxis(), in each body's own frame.
    virtual std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& bodyA, btRigidBody& bodyB,
                                                               const btTransform& frameA,
                                                               const btTransform& frameB) const = 0;
    virtual glm::vec3 SecondaryAxis() const { return {0.0f, 1.0f, 0.0f}; }

protected:
    // Out of line: the constraint's type is complete only in the sources.
    Joint();

    void OnEnable() override;
    void OnDisable() override;
    // Call after changing a field that shapes the constraint.
    void Rebuild();

private:
    friend class JointSet;

    Ref<Rigidbody> _connectedBody;
    glm::vec3 _anchor{0.0f};
    glm::vec3 _axis{1.0f, 0.0f, 0.0f};
    bool _enableCollision = false;

    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btTypedConstraint> _constraint;
    btRigidBody* _jointedA = nullptr;
    btRigidBody* _jointedB = nullptr;
    bool _reportedMissingBody = false;
};

}  // namespace engine
