#pragma once

#include "engine/content/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/player/WeaponType.h"

// The shop's picture of one weapon, and the marker (may be absent) that singles out its button.
struct WeaponInStorageData {
    ::WeaponType WeaponType = ::WeaponType::Common;
    engine::Asset<engine::Sprite> Sprite;
    engine::Ref<engine::GameObject> Special;

    static void Reflect(auto& type) {
        type.Field("WeaponType", &WeaponInStorageData::WeaponType)
            .Field("Sprite", &WeaponInStorageData::Sprite)
            .Field("Special", &WeaponInStorageData::Special);
    }
};
