#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/player/PlayerShoot.h"

// The crosshair's picture: `_aimOn` while the aim ray rests on a target, `_aimOff` otherwise,
// switched only when that changes (read after every per-frame update, so a frame's aim shows in
// the same frame).
class AimUI : public engine::Component {
    QUIVER_COMPONENT(AimUI)

public:
    static void Reflect(auto& type) {
        type.Field("_playerShoot", &AimUI::_playerShoot)
            .Field("_aimImage", &AimUI::_aimImage)
            .Field("_aimOn", &AimUI::_aimOn)
            .Field("_aimOff", &AimUI::_aimOff);
    }

    void On();
    void Off();
    bool Active() const { return _active; }

protected:
    void LateUpdate() override;

private:
    engine::Ref<PlayerShoot> _playerShoot;
    engine::Ref<engine::Image> _aimImage;
    engine::Asset<engine::Sprite> _aimOn;
    engine::Asset<engine::Sprite> _aimOff;
    bool _active = false;
};
