/*
 * Builds a Bullet hinge from the joint frames and reports its angle in degrees. Limits are held in
 * degrees and converted to radians when the constraint is built, so a change to them goes through
 * Rebuild.
 */
#include "engine/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {

// Bullet hinges about a frame's Z axis; ours turn about X, so rotate the frame's axes one place.
btTransform HingeFrame(const btTransform& frame) {
    const btMatrix3x3& basis = frame.getBasis();
    const btVector3 x = basis.getColumn(0);
    const btVector3 y = basis.getColumn(1);
    const btVector3 z = basis.getColumn(2);
    // The constructor takes rows, so the new columns are the old Y, Z and X. This cyclic shift
    // keeps the frame right-handed; for an identity frame the hinge's Z becomes (1, 0, 0).
    return btTransform(btMatrix3x3(y.x(), z.x(), x.x(), y.y(), z.y(), x.y(), y.z(), z.z(), x.z()),
                       frame.getOrigin());
}

}  // namespace

void HingeJoint::SetLimits(bool useLimits, JointLimits limits) {
    _useLimits = useLimits;
    _limits = limits;
    Rebuild();
}

float HingeJoint::Angle() const {
    // The downcast holds because BuildConstraint creates nothing but btHingeConstraint.
    const auto* hinge = static_cast<const btHingeConstraint*>(Constraint());
    if (hinge == nullptr) {
        return 0.0f;
    }
    return const_cast<btHingeConstraint*>(hinge)->getHingeAngle() * SIMD_DEGS_PER_RAD;
}

std::unique_ptr<btTypedConstraint> HingeJoint::BuildConstraint(btRigidBody& bodyA, btRigidBody& bodyB,
                                                               const btTransform& frameA,
                                                               const btTransform& frameB) const {
    auto constraint = std::make_unique<btHingeConstraint>(bodyA, bodyB, HingeFrame(frameA), HingeFrame(frameB));
    if (_useLimits) {
        // Limits of -90 and 90 become about -1.571 and 1.571 radians. Without this call Bullet's
        // hinge turns freely.
        constraint->setLimit(_limits.min * SIMD_RADS_PER_DEG, _limits.max * SIMD_RADS_PER_DEG);
    }
    return constraint;
}

}  // namespace engine
