#include "game/ui/MyButton.h"

#include "engine/tween/Easing.h"
#include "engine/ui/UiTween.h"
#include "game/core/LoadSystem.h"
#include "game/core/Settings.h"
#include "game/core/Statistics.h"
#include "game/services/MyVibration.h"

void MyButton::Awake() {
    image = GetComponent<engine::Image>();
    button = GetComponent<engine::Button>();
    interactable = true;
    if (engine::Button* platform = button.Get()) {
        platform->OnClick.Subscribe<&MyButton::ClickButton>(this);
    }
}

void MyButton::ClickButton() {
    if (!interactable) {
        return;
    }
    OnClick.Raise();
    MyVibration::Haptic(MyHapticTypes::LightImpact);
}

void MyButton::SetInteractable(bool value) {
    if (!image) {
        image = GetComponent<engine::Image>();
    }
    interactable = value;
    if (engine::Image* picture = image.Get()) {
        picture->SetColor(value ? engine::Color::White() : engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
    }
}

void RestartButton::ClickButton() {
    MyButton::ClickButton();
    if (LoadSystem* loadSystem = LoadSystem::Existing()) {
        loadSystem->ForceReloadScene();
    }
}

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

void VibroButton::Start() {
    ShowSetting();
}

void VibroButton::ClickButton() {
    MyButton::ClickButton();
    Settings::SetVibrationEnabled(!Settings::VibrationEnabled());
    if (Settings::VibrationEnabled()) {
        MyVibration::Haptic(MyHapticTypes::LightImpact);
    }
    ShowSetting();
}

void VibroButton::ShowSetting() {
    if (engine::Image* picture = targetImage.Get()) {
        picture->SetSprite(Settings::VibrationEnabled() ? onImage : offImage);
    }
}

void DevLoadLevelButton::ClickButton() {
    MyButton::ClickButton();
    Statistics::SetPlayerLevel(_levelID + 1);
    if (LoadSystem* loadSystem = LoadSystem::Existing()) {
        loadSystem->LoadByIndex(_levelID);
    }
}
