#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"

class MultiplierBonusPanel;

// One zone of the multiplier bar: the multiplier it gives and where it lies along the bar
// (`minMaxOffset`, start and end, in the bar's own units), with the bar's whole range.
struct MultipierBonusData {
    static void Reflect(auto& type) {
        type.Field("multiplyScoreValue", &MultipierBonusData::multiplyScoreValue)
            .Field("minMaxOffset", &MultipierBonusData::minMaxOffset);
    }

    float MultiplyScoreValue() const { return multiplyScoreValue; }
    glm::vec2 MinMaxOffset() const { return minMaxOffset; }
    glm::vec2 GlobalRange() const { return globalRange; }
    bool Contains(float position) const { return position >= minMaxOffset.x && position <= minMaxOffset.y; }

    void Init(MultiplierBonusPanel& panel);
    void ChangeOffset(glm::vec2 newOffset) { minMaxOffset = newOffset; }
    void ChangeMinOffsetValue(float value) { minMaxOffset.x = value; }
    void ChangeMaxOffsetValue(float value) { minMaxOffset.y = value; }
    // Has the bar fit its other zones around this one.
    void Recalculate();

    float multiplyScoreValue = 1.0f;
    glm::vec2 minMaxOffset{0.0f};
    glm::vec2 globalRange{0.0f};
    engine::Ref<MultiplierBonusPanel> multiplierBonusPanel;
};
