/*
 * A wave's stages, with a name table whose numbers must match the enumerators.
 */
#pragma once

#include "engine/core/FieldType.h"

enum class WaveState { NotStarted = 0, Current = 1, Passed = 2 };

template <>
struct engine::EnumTraits<WaveState> {
    static constexpr EnumEntry entries[] = {{"NotStarted", 0}, {"Current", 1}, {"Passed", 2}};
};
