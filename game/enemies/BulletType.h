#pragma once

#include "engine/core/FieldType.h"

// What an enemy weapon fires: a gun bullet (with a muzzle flash) or an arrow (without).
enum class BulletType : int { Bullet = 0, Arrow = 1 };

template <>
struct engine::EnumTraits<BulletType> {
    static constexpr EnumEntry entries[] = {{"Bullet", 0}, {"Arrow", 1}};
};
