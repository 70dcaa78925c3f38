/*
 * Passes a joint's life cycle to the PhysicsWorld: enabling adds it, disabling or destroying
 * removes it, and each setter stores its value, then rebuilds. `_world` is null outside a world,
 * which makes removal and rebuilding do nothing.
 */
#include "engine/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Joint::Joint() = default;

Joint::~Joint() {
    if (_world != nullptr) {
        _world->RemoveJoint(*this);
    }
}

void Joint::OnEnable() {
    if (PhysicsWorld* world = GetEngine().System<PhysicsWorld>()) {
        world->AddJoint(*this);
    }
}

void Joint::OnDisable() {
    if (_world != nullptr) {
        _world->RemoveJoint(*this);
    }
}

void Joint::Rebuild() {
    if (_world != nullptr) {
        // RemoveJoint leads to JointSet::Remove, which nulls `_world`, so the pointer is copied
        // first for the AddJoint that follows.
        PhysicsWorld* world = _world;
        world->RemoveJoint(*this);
        world->AddJoint(*this);
    }
}

void Joint::SetConnectedBody(Rigidbody* body) {
    _connectedBody.Reset(body);
    Rebuild();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
    _anchor = anchor;
    Rebuild();
}

void Joint::SetAxis(const glm::vec3& axis) {
    _axis = axis;
    Rebuild();
}

void Joint::SetEnableCollision(bool enable) {
    _enableCollision = enable;
    Rebuild();
}

}  // namespace engine
