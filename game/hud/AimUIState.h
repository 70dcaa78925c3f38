#pragma once

#include "engine/core/FieldType.h"

// Whether the crosshair is shown: Active while the hero stands at a wave point, Ready while hidden.
// FullOff is kept for content that wants the whole aim display off.
enum class AimUIState : int { Ready = 0, Active = 1, FullOff = 2 };

template <>
struct engine::EnumTraits<AimUIState> {
    static constexpr EnumEntry entries[] = {{"Ready", 0}, {"Active", 1}, {"FullOff", 2}};
};
