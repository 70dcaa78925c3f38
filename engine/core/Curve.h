#pragma once

#include <vector>

namespace engine {

// One key of a Curve: a value at a time, with the slopes (value per unit of time) on the way in
// and on the way out.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    bool operator==(const Keyframe&) const = default;
};

// A keyframed float curve: cubic Hermite between keys, flat beyond the first and last keys.
// The time axis is whatever the field using it says (seconds, normalised 0..1, distance...).
class Curve {
public:
    Curve() = default;
    // Keys in increasing time; keys out of order are sorted.
    explicit Curve(std::vector<Keyframe> keys);

    // The value at `time`, clamped to the end values outside the keys; 0 with no keys.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return _keys; }
    void SetKeys(std::vector<Keyframe> keys);
    bool Empty() const { return _keys.empty(); }

    // A straight line from (startTime, startValue) to (endTime, endValue).
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve Constant(float value);

    bool operator==(const Curve&) const = default;

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
