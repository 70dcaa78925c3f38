/*
 * Holds one car slot: its side, transform, two ranges and busy flag, all open to content through
 * Reflect.
 */
#pragma once

#include "engine/core/FieldType.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

enum class Side { Left = 0, Right = 1 };

template <>
struct engine::EnumTraits<Side> {
    // Each number must match its enumerator, as "Right" and Side::Right are both 1.
    static constexpr EnumEntry entries[] = {{"Left", 0}, {"Right", 1}};
};

// A slot beside the road that a road-chase wave hands to one car at a time.
struct FightPosition {
    ::Side Side = ::Side::Left;
    engine::Ref<engine::Transform> Transform;
    float _rangeZ = 0.0f;
    float _rangeX = 0.0f;
    // Reflected too, so content can start a slot as taken.
    bool _isBusy = false;

    bool IsBusy() const { return _isBusy; }
    // Stores the flag without a check; whoever takes a slot must test IsBusy first.
    void SetIsBusy(bool busy) { _isBusy = busy; }

    static void Reflect(auto& type) {
        type.Field("Side", &FightPosition::Side)
            .Field("Transform", &FightPosition::Transform)
            .Field("_rangeZ", &FightPosition::_rangeZ)
            .Field("_rangeX", &FightPosition::_rangeX)
            .Field("_isBusy", &FightPosition::_isBusy);
    }
};
