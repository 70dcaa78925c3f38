#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

// On an enemy's animated model: the limb bodies below it ride the animation (kinematic, without
// gravity) until TurnOnRagdoll hands them to physics, once, and stops the animation.
class Ragdoll : public engine::Component {
    QUIVER_COMPONENT(Ragdoll)

public:
    void TurnOnRagdoll();
    bool Dead() const { return _dead; }
    const engine::PoolVector<engine::Ref<engine::Rigidbody>>& RbParts() const { return rbParts; }

protected:
    void Start() override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::PoolVector<engine::Ref<engine::Rigidbody>> rbParts;
    bool _dead = false;
};
