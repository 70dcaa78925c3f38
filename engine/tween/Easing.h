#pragma once

#include <cstdint>
#include <string_view>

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
