#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/player/WeaponType.h"

// One shop button's parts: the weapon it gives, the button, the button's own picture and the
// image that shows the weapon.
struct WeaponItem {
    ::WeaponType WeaponType = ::WeaponType::Common;
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Image> ButtonImage;
    engine::Ref<engine::Image> Image;

    static void Reflect(auto& type) {
        type.Field("WeaponType", &WeaponItem::WeaponType)
            .Field("Button", &WeaponItem::Button)
            .Field("ButtonImage", &WeaponItem::ButtonImage)
            .Field("Image", &WeaponItem::Image);
    }
};
