#pragma once

// The joints of a physics world: those waiting for their bodies and those holding them, and the
// making and breaking of their Bullet constraints. Internal to engine/physics.

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine {

class Joint;
class PhysicsWorld;

class JointSet {
public:
    explicit JointSet(btDiscreteDynamicsWorld& world) : _world(world) {}

    // The joint waits until both its bodies are in `owner`.
    void Add(Joint& joint, PhysicsWorld& owner);
    void Remove(Joint& joint);
    // Makes the constraints of waiting joints whose bodies are both there, when anything may
    // have changed since the last call.
    void JoinWaiting();
    void BodiesChanged() { _pending = true; }
    // Breaks the joints that hold `body`; they wait again.
    void UnjoinBody(const btRigidBody& body);
    // Lets go of every joint (the world is going away).
    void Clear();

private:
    void TryJoin(Joint& joint);
    void Unjoin(Joint& joint);

    btDiscreteDynamicsWorld& _world;
    std::vector<Joint*> _joints;
    bool _pending = false;
};

}  // namespace engine
