#include "engine/physics/CharacterJoint.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {

// Bullet's cone solver misbehaves at exactly zero span.
constexpr float MIN_SPAN_RADIANS = 0.01f;

float Span(float degrees) {
    return std::max(std::abs(degrees) * SIMD_RADS_PER_DEG, MIN_SPAN_RADIANS);
}

}  // namespace

void CharacterJoint::SetSwingAxis(const glm::vec3& axis) {
    _swingAxis = axis;
    Rebuild();
}

void CharacterJoint::SetLimits(SoftJointLimit lowTwist, SoftJointLimit highTwist, SoftJointLimit swing1,
                               SoftJointLimit swing2) {
    _lowTwistLimit = lowTwist;
    _highTwistLimit = highTwist;
    _swing1Limit = swing1;
    _swing2Limit = swing2;
    Rebuild();
}

std::unique_ptr<btTypedConstraint> CharacterJoint::BuildConstraint(btRigidBody& bodyA, btRigidBody& bodyB,
                                                                   const btTransform& frameA,
                                                                   const btTransform& frameB) const {
    auto constraint = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, frameA, frameB);
    // Bullet twists about the frames' X axis and swings about their Z (span 1) and Y (span 2).
    const float twist = std::max(std::abs(_lowTwistLimit.limit), std::abs(_highTwistLimit.limit));
    constraint->setLimit(Span(_swing2Limit.limit), Span(_swing1Limit.limit), Span(twist));
    return constraint;
}

}  // namespace engine
