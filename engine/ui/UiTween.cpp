/*
 * Builds tweens from a getter for the component's present value, a setter for each new one, an end
 * value and a duration. The lambdas capture a plain pointer and do not keep the component alive,
 * so each tween must also be given that component through SetTarget.
 */
#include "engine/ui/UiTween.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// UiSystem multiplies the group's alpha in when drawing, so the colours of the graphics under it
// are not written.
Tween UiTween::Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* target = &group;
    return Tween::To<float>([target] { return target->Alpha(); }, [target](float value) { target->SetAlpha(value); },
                            alpha, duration)
        .SetTarget(group);
}

Tween UiTween::Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* target = &graphic;
    return Tween::To<float>([target] { return target->GetColor().a; },
                            [target](float value) { target->SetAlpha(value); }, alpha, duration)
        .SetTarget(graphic);
}

// Writes all four channels, alpha included, so running it together with Fade on one graphic makes
// both write the alpha.
Tween UiTween::ColorTo(Graphic& graphic, Color color, float duration) {
    Graphic* target = &graphic;
    return Tween::To<Color>([target] { return target->GetColor(); },
                            [target](const Color& value) { target->SetColor(value); }, color, duration)
        .SetTarget(graphic);
}

// Both axes are written at each step; to move along one, pass the current value for the other.
Tween UiTween::AnchoredMove(RectTransform& rect, glm::vec2 position, float duration) {
    RectTransform* target = &rect;
    return Tween::To<glm::vec2>([target] { return target->AnchoredPosition(); },
                                [target](const glm::vec2& value) { target->SetAnchoredPosition(value); }, position,
                                duration)
        .SetTarget(rect);
}

Tween UiTween::SizeDelta(RectTransform& rect, glm::vec2 size, float duration) {
    RectTransform* target = &rect;
    return Tween::To<glm::vec2>([target] { return target->SizeDelta(); },
                                [target](const glm::vec2& value) { target->SetSizeDelta(value); }, size, duration)
        .SetTarget(rect);
}

Tween UiTween::FillAmount(Image& image, float amount, float duration) {
    Image* target = &image;
    return Tween::To<float>([target] { return target->FillAmount(); },
                            [target](float value) { target->SetFillAmount(value); }, amount, duration)
        .SetTarget(image);
}

}  // namespace engine
