#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// A hinge about `axis`. With useLimits the angle stays within `limits` (degrees, measured from
// where the bodies were when the joint was made).
class HingeJoint final : public Joint {
    QUIVER_COMPONENT(HingeJoint)

public:
    static void Reflect(auto& type) {
        Joint::Reflect(type);
        type.Field("useLimits", &HingeJoint::_useLimits).Field("limits", &HingeJoint::_limits);
    }

    bool UseLimits() const { return _useLimits; }
    JointLimits Limits() const { return _limits; }
    void SetLimits(bool useLimits, JointLimits limits);
    // Degrees, in the range the constraint reports (-180, 180]; 0 while not joined.
    float Angle() const;

    std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& bodyA, btRigidBody& bodyB,
                                                       const btTransform& frameA,
                                                       const btTransform& frameB) const override;

private:
    bool _useLimits = false;
    JointLimits _limits;
};

}  // namespace engine
