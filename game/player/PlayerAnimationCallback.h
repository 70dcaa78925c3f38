#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// Receives the hero's clip events "Shoot", "StartPulling" and "StartStance" (on the object of his
// animation state machine) and raises them for anyone who wants the moments.
class PlayerAnimationCallback : public engine::Component {
    QUIVER_COMPONENT(PlayerAnimationCallback)

public:
    engine::Event<> OnShoot;
    engine::Event<> OnStartPulling;
    engine::Event<> OnStartStance;

    void Shoot() { OnShoot.Raise(); }
    void StartPulling() { OnStartPulling.Raise(); }
    void StartStance() { OnStartStance.Raise(); }

protected:
    void Awake() override;
};
