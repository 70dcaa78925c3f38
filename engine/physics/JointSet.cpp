/*
 * Keeps the list of joints in a world and turns each into a Bullet constraint once its bodies
 * exist. Add only queues a joint; JoinWaiting later tries those without a constraint, and Unjoin
 * puts a joint back into that waiting state. The `_pending` flag lets JoinWaiting return at once
 * when nothing has changed, so any change that could let a joint form must set it. A joined joint
 * is also listed in the PhysicsBody record of each body it holds, and both lists must stay in
 * step.
 */
#include "engine/physics/JointSet.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// The joint's frame in the world: at the anchor, X along the axis, Y along the secondary axis
// made normal to it (or any normal when the two are parallel).
btTransform JointWorldFrame(const Joint& joint) {
    const Transform& transform = joint.GetTransform();
    const glm::vec3 anchor = transform.TransformPoint(joint.Anchor());
    glm::vec3 axis = transform.TransformDirection(joint.Axis());
    // An axis too short to normalise falls back to world X, which keeps NaN out of the frame.
    axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    glm::vec3 secondary = transform.TransformDirection(joint.SecondaryAxis());
    // Subtracting the part along the axis leaves a vector normal to it. With axis (0,1,0) and
    // secondary (0,1,0) nothing is left, so the branch below picks world X.
    secondary -= axis * glm::dot(axis, secondary);
    if (glm::length(secondary) < 1e-4f) {
        // The 0.9 bound keeps the substitute well away from the axis, so removing the shared part
        // leaves a length of at least about 0.43 to normalise.
        secondary = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        secondary -= axis * glm::dot(axis, secondary);
    }
    secondary = glm::normalize(secondary);
    const glm::vec3 third = glm::cross(axis, secondary);
    // btMatrix3x3 takes its values row by row, so axis, secondary and third become the columns,
    // the frame's X, Y and Z.
    const btMatrix3x3 basis(axis.x, secondary.x, third.x, axis.y, secondary.y, third.y, axis.z, secondary.z,
                            third.z);
    return btTransform(basis, bullet::ToBt(anchor));
}

// The flag belongs to the joint and is shared by both problems TryJoin reports, so a joint logs
// one message even if its problem changes.
void ReportOnce(Joint& joint, bool& reported, const char* problem) {
    if (!reported) {
        reported = true;
        Log::Error("{} on '{}': {}; the joint does nothing", joint.Type().name, joint.GetGameObject().Name(),
                   problem);
    }
}

}  // namespace

void JointSet::Add(Joint& joint, PhysicsWorld& owner) {
    assert(joint._world == nullptr && "The joint is in a world already");
    joint._world = &owner;
    _joints.push_back(&joint);
    _pending = true;
}

// A joint that is not in this set is left alone. Otherwise the constraint goes first, while the
// bodies' records can still be found through the joint.
void JointSet::Remove(Joint& joint) {
    if (std::find(_joints.begin(), _joints.end(), &joint) == _joints.end()) {
        return;
    }
    Unjoin(joint);
    std::erase(_joints, &joint);
    joint._world = nullptr;
}

void JointSet::Clear() {
    for (Joint* joint : _joints) {
        Unjoin(*joint);
        joint->_world = nullptr;
    }
    _joints.clear();
    // Reset after the loop because Unjoin sets the flag for each joint it breaks.
    _pending = false;
}

void JointSet::JoinWaiting() {
    if (!_pending) {
        return;
    }
    // Joints that still cannot form do not set the flag again; they are retried after the next
    // Add, Unjoin or BodiesChanged.
    _pending = false;
    for (Joint* joint : _joints) {
        if (joint->_constraint == nullptr) {
            TryJoin(*joint);
        }
    }
}

void JointSet::UnjoinBody(const btRigidBody& body) {
    // Each body keeps the joints that hold it, so that rebuilding one does not look at them all.
    PhysicsBody* record = BodyOf(&body);
    if (record == nullptr) {
        return;
    }
    // Unjoin erases the joint from this very vector, so the loop takes the last entry until none
    // is left instead of iterating.
    while (!record->joints.empty()) {
        const size_t before = record->joints.size();
        Unjoin(*record->joints.back());
        assert(record->joints.size() < before && "Unjoin takes the joint off its bodies");
        (void)before;
    }
}

void JointSet::TryJoin(Joint& joint) {
    const Rigidbody* own = joint.GetComponent<Rigidbody>();
    if (own == nullptr) {
        ReportOnce(joint, joint._reportedMissingBody, "no Rigidbody on the same object");
        return;
    }
    const Rigidbody* connected = joint.ConnectedBody();
    if (connected == own) {
        ReportOnce(joint, joint._reportedMissingBody, "field 'connectedBody' names the joint's own body");
        return;
    }
    // Wait for both bodies to be in the world (a body is there while its object is active).
    if (own->Body() == nullptr || (joint._connectedBody.WasSet() && (connected == nullptr || connected->Body() == nullptr))) {
        return;
    }
    btRigidBody& bodyA = *own->Body()->body;
    // A null `connected` here means the reference was never set, as the check above returned
    // otherwise. Bullet's shared fixed body then stands for the world.
    btRigidBody& bodyB = connected ? *connected->Body()->body : btTypedConstraint::getFixedBody();
    const btTransform worldFrame = JointWorldFrame(joint);
    // Each frame is the same world frame seen from one body, so the joint starts without error.
    // For an unrotated body at (2,0,0) and an anchor at (3,0,0), the local origin is (1,0,0).
    joint._constraint = joint.BuildConstraint(bodyA, bodyB, bodyA.getWorldTransform().inverse() * worldFrame,
                                              bodyB.getWorldTransform().inverse() * worldFrame);
    joint._jointedA = &bodyA;
    joint._jointedB = &bodyB;
    // The fixed body has no PhysicsBody record, so a joint to the world is listed in one record
    // only.
    for (PhysicsBody* record : {BodyOf(&bodyA), BodyOf(&bodyB)}) {
        if (record != nullptr) {
            record->joints.push_back(&joint);
        }
    }
    // Bullet's second argument disables collisions between the linked bodies, hence the negation.
    _world.addConstraint(joint._constraint.get(), !joint.EnableCollision());
}

void JointSet::Unjoin(Joint& joint) {
    if (joint._constraint != nullptr) {
        // Bullet holds a raw pointer and also updates both bodies here, so this must come before
        // the reset and while the bodies are alive.
        _world.removeConstraint(joint._constraint.get());
        for (PhysicsBody* record : {BodyOf(joint._jointedA), BodyOf(joint._jointedB)}) {
            if (record != nullptr) {
                std::erase(record->joints, &joint);
            }
        }
        joint._constraint.reset();
        joint._jointedA = nullptr;
        joint._jointedB = nullptr;
        _pending = true;
    }
}

}  // namespace engine
