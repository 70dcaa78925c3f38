/*
 * Passes the engine button's click on to the game's own event and haptic pulse, and tints the
 * image to match the interactable state.
 */
#include "game/ui/MyButton.h"

#include "game/services/MyVibration.h"

void MyButton::Awake() {
    image = GetComponent<engine::Image>();
    button = GetComponent<engine::Button>();
    interactable = true;
    if (engine::Button* platform = button.Get()) {
        // ClickButton is virtual, so this one subscription also reaches a derived button's
        // override.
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
    // May be called before Awake has found the image.
    if (!image) {
        image = GetComponent<engine::Image>();
    }
    interactable = value;
    if (engine::Image* picture = image.Get()) {
        picture->SetColor(value ? engine::Color::White() : engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
    }
}
