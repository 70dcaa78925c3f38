/*
 * Flips the stored vibration setting on a click and redraws the picture from it.
 */
#include "game/ui/VibroButton.h"

#include "game/core/Settings.h"
#include "game/services/MyVibration.h"

void VibroButton::Start() {
    ShowSetting();
}

void VibroButton::ClickButton() {
    MyButton::ClickButton();
    Settings::SetVibrationEnabled(!Settings::VibrationEnabled());
    // Tested after the flip, so this extra pulse confirms only switching on.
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
