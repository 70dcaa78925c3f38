#pragma once

#include "engine/core/Component.h"

// A trigger volume on the tank's tracks or hull: whatever damageable thing it runs into takes a
// plain hit.
class TankPart : public engine::Component {
    QUIVER_COMPONENT(TankPart)

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
