/*
 * Interpolates a value over time from keyframes sorted by time. Keys enter through SetKeys, which
 * sorts them, and the binary search in Evaluate relies on that order.
 */
#include "engine/core/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

void Curve::SetKeys(std::vector<Keyframe> keys) {
    _keys = std::move(keys);
    // The sort is stable, so keys that share a time keep their given order. At such a time between
    // the end keys, Evaluate yields the last one's value, which makes a step.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0.0f;
    }
    if (time <= _keys.front().time) {
        return _keys.front().value;
    }
    if (time >= _keys.back().time) {
        return _keys.back().value;
    }
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& from = *(next - 1);
    const Keyframe& to = *next;
    const float span = to.time - from.time;
    if (span <= 0.0f) {
        return to.value;
    }
    const float s = (time - from.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so span scales them to the segment. For Linear(0, 0,
    // 2, 10) at time 1, s is 0.5 and the terms are 0 + 1.25 + 5 - 1.25 = 5.
    return h00 * from.value + h10 * span * from.outTangent + h01 * to.value + h11 * span * to.inTangent;
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    const float span = endTime - startTime;
    const float slope = span != 0.0f ? (endValue - startValue) / span : 0.0f;
    return Curve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

Curve Curve::Constant(float value) {
    return Curve({{0.0f, value, 0.0f, 0.0f}});
}

}  // namespace engine
