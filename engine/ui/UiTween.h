#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tweens of user-interface values, targeted at the component they write so that they die with
// it. Like every tween they run on game time unless SetRealTime is called on them; screens and
// fades use real time.
class UiTween {
public:
    UiTween() = delete;

    // Alpha of a canvas group, or of an image's or text's colour (the colour itself is kept).
    static Tween Fade(CanvasGroup& group, float alpha, float duration);
    static Tween Fade(Graphic& graphic, float alpha, float duration);
    static Tween ColorTo(Graphic& graphic, Color color, float duration);
    static Tween AnchoredMove(RectTransform& rect, glm::vec2 position, float duration);
    static Tween SizeDelta(RectTransform& rect, glm::vec2 size, float duration);
    static Tween FillAmount(Image& image, float amount, float duration);
};

}  // namespace engine
