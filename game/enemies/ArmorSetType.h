#pragma once

#include "engine/core/FieldType.h"

// Which of its armour sets an enemy wears.
enum class ArmorSetType : int { WithoutArmor = 0, OnlyHelmet = 1, LightArmor = 2, FullArmor = 3 };

template <>
struct engine::EnumTraits<ArmorSetType> {
    static constexpr EnumEntry entries[] = {
        {"WithoutArmor", 0}, {"OnlyHelmet", 1}, {"LightArmor", 2}, {"FullArmor", 3}};
};
