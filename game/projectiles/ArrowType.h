/*
 * Numbers the arrow kinds; Fire is 1 and Freeze 2, the reverse of WeaponType, so a cast between
 * the two enums swaps them.
 */
#pragma once

#include "engine/core/FieldType.h"

enum class ArrowType : int { Default = 0, Fire = 1, Freeze = 2, Explose = 3 };

template <>
struct engine::EnumTraits<ArrowType> {
    static constexpr EnumEntry entries[] = {{"Default", 0}, {"Fire", 1}, {"Freeze", 2}, {"Explose", 3}};
};
