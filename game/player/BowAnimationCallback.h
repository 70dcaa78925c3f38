/*
 * Turns the clip event into OnMaxTension, so that listeners can subscribe here instead of to the
 * animator.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// Receives the bow's clip event "MaxTension".
class BowAnimationCallback : public engine::Component {
    QUIVER_COMPONENT(BowAnimationCallback)

public:
    engine::Event<> OnMaxTension;

    void MaxTension() { OnMaxTension.Raise(); }

protected:
    void Awake() override;
};
