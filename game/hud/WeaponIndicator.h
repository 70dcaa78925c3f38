#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/player/PlayerShoot.h"
#include "game/player/WeaponType.h"

// Shows the arrow kind the hero's bow shoots: `_image` takes the picture of the active weapon,
// changed in the frame the bow changes (a shop choice, a crate).
class WeaponIndicator : public engine::Component {
    QUIVER_COMPONENT(WeaponIndicator)

public:
    static void Reflect(auto& type) {
        type.Field("_playerShoot", &WeaponIndicator::_playerShoot)
            .Field("_image", &WeaponIndicator::_image)
            .Field("_common", &WeaponIndicator::_common)
            .Field("_freeze", &WeaponIndicator::_freeze)
            .Field("_fire", &WeaponIndicator::_fire)
            .Field("_explose", &WeaponIndicator::_explose);
    }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Show(WeaponType type);

    engine::Ref<PlayerShoot> _playerShoot;
    engine::Ref<engine::Image> _image;
    engine::Asset<engine::Sprite> _common;
    engine::Asset<engine::Sprite> _freeze;
    engine::Asset<engine::Sprite> _fire;
    engine::Asset<engine::Sprite> _explose;
    WeaponType _shown = WeaponType::Common;
};
