#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// A ball joint with a cone of swing and a range of twist, for ragdoll limbs. Twist turns about
// `axis`, swing 1 about `swingAxis` and swing 2 about the axis normal to both. Limits are in
// degrees; the twist range is centred, so it spans the larger of the two twist limits each way.
class CharacterJoint final : public Joint {
    QUIVER_COMPONENT(CharacterJoint)

public:
    static void Reflect(auto& type) {
        Joint::Reflect(type);
        type.Field("swingAxis", &CharacterJoint::_swingAxis)
            .Field("lowTwistLimit", &CharacterJoint::_lowTwistLimit)
            .Field("highTwistLimit", &CharacterJoint::_highTwistLimit)
            .Field("swing1Limit", &CharacterJoint::_swing1Limit)
            .Field("swing2Limit", &CharacterJoint::_swing2Limit);
    }

    glm::vec3 SwingAxis() const { return _swingAxis; }
    void SetSwingAxis(const glm::vec3& axis);
    SoftJointLimit LowTwistLimit() const { return _lowTwistLimit; }
    SoftJointLimit HighTwistLimit() const { return _highTwistLimit; }
    SoftJointLimit Swing1Limit() const { return _swing1Limit; }
    SoftJointLimit Swing2Limit() const { return _swing2Limit; }
    void SetLimits(SoftJointLimit lowTwist, SoftJointLimit highTwist, SoftJointLimit swing1, SoftJointLimit swing2);

    std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& bodyA, btRigidBody& bodyB,
                                                       const btTransform& frameA,
                                                       const btTransform& frameB) const override;
    glm::vec3 SecondaryAxis() const override { return _swingAxis; }

private:
    glm::vec3 _swingAxis{0.0f, 1.0f, 0.0f};
    SoftJointLimit _lowTwistLimit{-20.0f};
    SoftJointLimit _highTwistLimit{70.0f};
    SoftJointLimit _swing1Limit{40.0f};
    SoftJointLimit _swing2Limit{40.0f};
};

}  // namespace engine
