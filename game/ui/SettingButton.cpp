#include "game/ui/SettingButton.h"

#include "engine/tween/Easing.h"
#include "engine/ui/UiTween.h"

void SettingButton::ClickButton() {
    MyButton::ClickButton();
    isActivated = !isActivated;
    Fade(isActivated);
}

void SettingButton::CloseSettings() {
    isActivated = false;
    Fade(false);
}

void SettingButton::Fade(bool open) {
    if (engine::Image* picture = _image.Get()) {
        picture->SetSprite(open ? _on : _off);
    }
    engine::CanvasGroup* panel = childCanvas.Get();
    if (panel == nullptr) {
        return;
    }
    // The panel takes input (or stops taking it) when its fade ends.
    const engine::Ref<engine::CanvasGroup> target = panel;
    engine::UiTween::Fade(*panel, open ? 1.0f : 0.0f, FADE_TIME).SetEase(engine::Ease::OutExpo).OnComplete([target, open] {
        if (engine::CanvasGroup* group = target.Get()) {
            group->SetInteractable(open);
            group->SetBlocksRaycasts(open);
        }
    });
}
