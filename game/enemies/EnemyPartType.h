/*
 * Numbers the six parts of a body and gives the engine a name for each number.
 */
#pragma once

#include "engine/core/FieldType.h"

enum class EnemyPartType : int { Body = 0, Head = 1, LeftHand = 2, RightHand = 3, LeftLeg = 4, RightLeg = 5 };

template <>
struct engine::EnumTraits<EnemyPartType> {
    /* These numbers must match the enum's values above. */
    static constexpr EnumEntry entries[] = {{"Body", 0},     {"Head", 1},    {"LeftHand", 2},
                                            {"RightHand", 3}, {"LeftLeg", 4}, {"RightLeg", 5}};
};
