#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// On the enemy's animated model: receives the clip events "Shoot" (the release frame of a shoot
// clip) and "EndReacting" (the end of a reaction clip) and raises them for the enemy's parts.
class EnemyAnimationCallback : public engine::Component {
    QUIVER_COMPONENT(EnemyAnimationCallback)

public:
    engine::Event<> OnShoot;
    engine::Event<> OnEndReacting;

    void Shoot() { OnShoot.Raise(); }
    void EndReacting() { OnEndReacting.Raise(); }

protected:
    void Awake() override;
};
