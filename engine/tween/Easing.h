#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/FieldType.h"

namespace engine {

// The standard easing curves. Each maps a tween's elapsed fraction in [0, 1] to its progress;
// every curve starts at 0 and ends at 1, and the Back and Elastic families overshoot between.
enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Designer fields of type Ease are written by name ("OutBack").
template <>
struct EnumTraits<Ease> {
    static constexpr EnumEntry entries[] = {
        {"Linear", 0}, {"InSine", 1}, {"OutSine", 2}, {"InOutSine", 3}, {"InQuad", 4},
        {"OutQuad", 5}, {"InOutQuad", 6}, {"InCubic", 7}, {"OutCubic", 8}, {"InOutCubic", 9},
        {"InQuart", 10}, {"OutQuart", 11}, {"InOutQuart", 12}, {"InQuint", 13}, {"OutQuint", 14},
        {"InOutQuint", 15}, {"InExpo", 16}, {"OutExpo", 17}, {"InOutExpo", 18}, {"InCirc", 19},
        {"OutCirc", 20}, {"InOutCirc", 21}, {"InBack", 22}, {"OutBack", 23}, {"InOutBack", 24},
        {"InElastic", 25}, {"OutElastic", 26}, {"InOutElastic", 27}, {"InBounce", 28}, {"OutBounce", 29},
        {"InOutBounce", 30},
    };
};

class Easing {
public:
    Easing() = delete;

    // How far the Back curves pull back before they go (10% overshoot).
    static constexpr float BACK_OVERSHOOT = 1.70158f;

    // Progress at `fraction` (clamped to [0, 1]).
    static float Evaluate(Ease ease, float fraction);

    // The ease named as content writes it ("OutBack"); false when there is none of that name.
    static bool FromName(std::string_view name, Ease& ease);
    static std::string_view Name(Ease ease);
};

}  // namespace engine
