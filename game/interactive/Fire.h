#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

// A burning area: interactive objects that enter it take one point of damage.
class Fire : public engine::Component {
    QUIVER_COMPONENT(Fire)

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
