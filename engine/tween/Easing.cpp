/*
 * Turns a tween's elapsed fraction into eased progress and maps curves to and from their text
 * names. Evaluate clamps the fraction once and then picks a formula, so the helpers for each curve
 * family rely on an input within [0, 1] and do not check it again. The numeric order of Ease
 * carries meaning here: the name table is indexed by it, and the power curves derive their
 * exponent from it. Nothing is stored between calls, so a result depends on the arguments alone.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float ELASTIC_PERIOD = 2.0f * PI / 3.0f;
constexpr float ELASTIC_IN_OUT_PERIOD = 2.0f * PI / 4.5f;

// Entry i is the name of the Ease whose value is i, so a new ease needs its name at the same
// position. The assertion below catches a wrong count but not a wrong order.
constexpr std::string_view NAMES[] = {
    "Linear",     "InSine",     "OutSine",      "InOutSine", "InQuad",    "OutQuad",     "InOutQuad", "InCubic",
    "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",    "OutQuint",  "InOutQuint",
    "InExpo",     "OutExpo",    "InOutExpo",    "InCirc",    "OutCirc",   "InOutCirc",   "InBack",    "OutBack",
    "InOutBack",  "InElastic",  "OutElastic",   "InOutElastic", "InBounce", "OutBounce", "InOutBounce",
};
static_assert(std::size(NAMES) == static_cast<size_t>(Ease::InOutBounce) + 1, "Every ease has its name");

// Four parabolas joined where each reaches 1. Since strength is step squared, the first gives
// 7.5625 * (1 / 2.75)^2 = 1 at its right edge; the second, centred on 1.5 / 2.75, dips to 0.75 and
// is back at 0.25 + 0.75 = 1 at both edges. Changing one constant alone opens a jump between the
// arcs.
float OutBounce(float t) {
    constexpr float strength = 7.5625f;
    constexpr float step = 2.75f;
    if (t < 1.0f / step) {
        return strength * t * t;
    }
    if (t < 2.0f / step) {
        t -= 1.5f / step;
        return strength * t * t + 0.75f;
    }
    if (t < 2.5f / step) {
        t -= 2.25f / step;
        return strength * t * t + 0.9375f;
    }
    t -= 2.625f / step;
    return strength * t * t + 0.984375f;
}

// In, Out and InOut forms of the power curves t^n.
float InPower(float t, float n) {
    return std::pow(t, n);
}

float OutPower(float t, float n) {
    return 1.0f - std::pow(1.0f - t, n);
}

// Both halves meet at 0.5. With n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 -
// 0.25 / 2 = 0.875.
float InOutPower(float t, float n) {
    return t < 0.5f ? std::pow(2.0f, n - 1.0f) * std::pow(t, n) : 1.0f - std::pow(-2.0f * t + 2.0f, n) / 2.0f;
}

float Exponential(Ease ease, float t) {
    switch (ease) {
        case Ease::InExpo:
            // The power alone would give 2^-10, about 0.001, at t = 0, so the endpoint is returned
            // exactly; the other two forms guard their ends for the same reason.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        default:
            if (t <= 0.0f || t >= 1.0f) {
                return t;
            }
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    }
}

// The square roots need t within [0, 1]; beyond it their arguments go negative and the result is
// NaN. InCirc at 0.6 gives 1 - sqrt(0.64) = 0.2.
float Circular(Ease ease, float t) {
    switch (ease) {
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        default:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
    }
}

float Back(Ease ease, float t) {
    constexpr float s = Easing::BACK_OVERSHOOT;
    constexpr float inOut = s * 1.525f;
    switch (ease) {
        case Ease::InBack:
            // The negative square term wins early on, which makes the pull back: t = 0.5 gives
            // about 0.338 - 0.425 = -0.088. At t = 1 the terms leave exactly (s + 1) - s = 1.
            return (s + 1.0f) * t * t * t - s * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
        default:
            if (t < 0.5f) {
                return (4.0f * t * t * ((inOut + 1.0f) * 2.0f * t - inOut)) / 2.0f;
            }
            return ((2.0f * t - 2.0f) * (2.0f * t - 2.0f) * ((inOut + 1.0f) * (t * 2.0f - 2.0f) + inOut) + 2.0f) / 2.0f;
    }
}

float Elastic(Ease ease, float t) {
    // The damped sine misses an end slightly, for instance about -0.0005 for InElastic at 0, so
    // both ends are returned as they are.
    if (t <= 0.0f || t >= 1.0f) {
        return t;
    }
    switch (ease) {
        case Ease::InElastic:
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * ELASTIC_PERIOD);
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * ELASTIC_PERIOD) + 1.0f;
        default:
            if (t < 0.5f) {
                return -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * ELASTIC_IN_OUT_PERIOD)) / 2.0f;
            }
            return std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * ELASTIC_IN_OUT_PERIOD) / 2.0f +
                   1.0f;
    }
}

}  // namespace

float Easing::Evaluate(Ease ease, float fraction) {
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * PI / 2.0f);
        case Ease::OutSine:
            return std::sin(t * PI / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(PI * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
        case Ease::InCubic:
        case Ease::InQuart:
        case Ease::InQuint:
            // Relies on Ease listing In, Out and InOut in turn for each power, so the same form
            // recurs every three values: InCubic is 3 after InQuad, giving 2 + 3 / 3 = 3, and
            // InQuint is 9 after, giving 5.
            return InPower(t, 2.0f + static_cast<float>((static_cast<int>(ease) - static_cast<int>(Ease::InQuad)) / 3));
        case Ease::OutQuad:
        case Ease::OutCubic:
        case Ease::OutQuart:
        case Ease::OutQuint:
            return OutPower(t, 2.0f + static_cast<float>((static_cast<int>(ease) - static_cast<int>(Ease::OutQuad)) / 3));
        case Ease::InOutQuad:
        case Ease::InOutCubic:
        case Ease::InOutQuart:
        case Ease::InOutQuint:
            return InOutPower(t, 2.0f + static_cast<float>((static_cast<int>(ease) - static_cast<int>(Ease::InOutQuad)) / 3));
        case Ease::InExpo:
        case Ease::OutExpo:
        case Ease::InOutExpo:
            return Exponential(ease, t);
        case Ease::InCirc:
        case Ease::OutCirc:
        case Ease::InOutCirc:
            return Circular(ease, t);
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
            return Back(ease, t);
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            return Elastic(ease, t);
        case Ease::InBounce:
            // The In form is the Out form turned round in both time and value; InOutBounce
            // squeezes one of each into half the range.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached for a value outside the enum, which then behaves as Linear.
    return t;
}

// The match is exact and case-sensitive. On failure `ease` keeps its old value, so a caller can
// preset a default.
bool Easing::FromName(std::string_view name, Ease& ease) {
    for (size_t i = 0; i < std::size(NAMES); ++i) {
        if (NAMES[i] == name) {
            ease = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

std::string_view Easing::Name(Ease ease) {
    const auto index = static_cast<size_t>(ease);
    return index < std::size(NAMES) ? NAMES[index] : std::string_view("Linear");
}

}  // namespace engine
