#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collision.h"

// A heavy falling thing: whatever damageable it strikes is destroyed at once.
class HeavyPart : public engine::Component {
    QUIVER_COMPONENT(HeavyPart)

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
