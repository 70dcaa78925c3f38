#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// Something in a level that reacts to the hero's arrows and to blasts. It announces each
// interaction, so the aggressor wave it stands in sends its enemies into the fight.
class InteractionObjects : public engine::Component {
    QUIVER_COMPONENT(InteractionObjects)

public:
    engine::Event<> OnInteract;

protected:
    void Interact() { OnInteract.Raise(); }
};
