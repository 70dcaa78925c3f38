/*
 * Haptic kinds whose numeric order doubles as their priority, with names for reflection.
 */
#pragma once

#include "engine/core/FieldType.h"

enum class MyHapticTypes { LightImpact = 0, Selection = 1, Failure = 2 };

template <>
struct engine::EnumTraits<MyHapticTypes> {
    static constexpr EnumEntry entries[] = {{"LightImpact", 0}, {"Selection", 1}, {"Failure", 2}};
};
