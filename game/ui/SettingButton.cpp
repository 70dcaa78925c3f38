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
    // A closing panel stops taking taps at once, so nothing on it can be pressed while it fades;
    // an opening one takes them when its fade ends, unless it was closed again meanwhile.
    if (!open) {
        panel->SetInteractable(false);
        panel->SetBlocksRaycasts(false);
    }
    const engine::Ref<engine::CanvasGroup> target = panel;
    const engine::Ref<SettingButton> self = this;
    engine::UiTween::Fade(*panel, open ? 1.0f : 0.0f, FADE_TIME).SetEase(engine::Ease::OutExpo).OnComplete([target, self, open] {
        engine::CanvasGroup* group = target.Get();
        const SettingButton* button = self.Get();
        if (open && group != nullptr && button != nullptr && button->isActivated) {
            group->SetInteractable(true);
            group->SetBlocksRaycasts(true);
        }
    });
}
