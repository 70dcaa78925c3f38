#pragma once

#include "engine/core/FieldType.h"

// The kind of a bow and of the arrows it fires.
enum class WeaponType : int { Common = 0, Freeze = 1, Fire = 2, Explose = 3 };

template <>
struct engine::EnumTraits<WeaponType> {
    static constexpr EnumEntry entries[] = {{"Common", 0}, {"Freeze", 1}, {"Fire", 2}, {"Explose", 3}};
};
