/*
 * Switches an enemy model's limb bodies from following the animation to being moved by physics.
 * Start collects the bodies that TurnOnRagdoll later releases, so it has to run first; the dead
 * flag makes the release happen once.
 */
#include "game/enemies/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

void Ragdoll::Start() {
    _animator = GetComponent<engine::Animator>();
    engine::PoolVector<engine::Rigidbody*> bodies;
    GetGameObject().GetComponentsInChildren(bodies);
    rbParts.clear();
    for (engine::Rigidbody* body : bodies) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        rbParts.emplace_back(body);
    }
}

void Ragdoll::TurnOnRagdoll() {
    if (_dead) {
        return;
    }
    _dead = true;
    engine::Trace::Event("Ragdoll", "On").Field("name", Name());
    for (const auto& part : rbParts) {
        // A limb destroyed since Start resolves to null and is skipped.
        if (engine::Rigidbody* body = part.Get()) {
            body->SetUseGravity(true);
            body->SetIsKinematic(false);
        }
    }
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetEnabled(false);
    }
}
