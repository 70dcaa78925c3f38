/*
 * Covers and uncovers the scene by tweening the alpha of one image. Awake picks the starting
 * colour and fades out, so a scene that holds a fader opens covered. FadeIn runs the other way and
 * hands control to the caller's callback when the image is opaque. Between fades the image is
 * disabled.
 */
#include "game/screens/ScreenFader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiTween.h"

namespace {

// Draws it over its siblings.
void MoveToTop(engine::GameObject& object) {
    engine::Transform& transform = object.GetTransform();
    if (engine::Transform* parent = transform.Parent()) {
        // Sibling indices start at 0, so with 4 children the last place is 3.
        transform.SetSiblingIndex(parent->ChildCount() - 1);
    }
}

}  // namespace

void ScreenFader::Awake() {
    engine::Image* image = backgroundImage.Get();
    if (image != nullptr) {
        image->SetColor(_isFirstFade ? startFadeColor : defaultColor);
    }
    // The flag is static, so clearing it here also affects the faders of later scenes, which start
    // from defaultColor.
    _isFirstFade = false;
    FadeOut();
}

void ScreenFader::FadeOut() {
    engine::Image* image = backgroundImage.Get();
    if (image == nullptr) {
        return;
    }
    MoveToTop(image->GetGameObject());
    image->SetEnabled(true);
    // The tween holds a Ref instead of the raw pointer, so an image destroyed during the fade
    // resolves to null and is left alone.
    const engine::Ref<engine::Image> target = image;
    engine::UiTween::Fade(*image, 0.0f, fadeDuration).SetRealTime().OnComplete([target] {
        if (engine::Image* faded = target.Get()) {
            faded->SetEnabled(false);
        }
    });
}

void ScreenFader::FadeIn(std::function<void()> endFade) {
    engine::Image* image = backgroundImage.Get();
    if (image == nullptr) {
        // With no image there is nothing to wait for, but the callback must still run, or the
        // scene change that depends on it would never happen.
        if (endFade) {
            endFade();
        }
        return;
    }
    if (!_isFirstFade) {
        image->SetColor(defaultColor);
    }
    // This must follow SetColor, which brings in the alpha of defaultColor (1 unless content
    // changes it).
    image->SetAlpha(0.0f);
    image->SetEnabled(true);
    MoveToTop(image->GetGameObject());
    engine::UiTween::Fade(*image, 1.0f, fadeDuration).SetRealTime().OnComplete([endFade = std::move(endFade)] {
        if (endFade) {
            endFade();
        }
    });
}
