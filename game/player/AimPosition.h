#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/PlayerShoot.h"

// On the crosshair of the aim display: follows the aim point's place on the screen, closing a
// share of the gap each frame (min(1, 5 × unscaled frame time)).
class AimPosition : public engine::Component {
    QUIVER_COMPONENT(AimPosition)

public:
    static void Reflect(auto& type) { type.Field("_playerShoot", &AimPosition::_playerShoot); }

protected:
    void Update() override;

private:
    engine::Ref<PlayerShoot> _playerShoot;
};
