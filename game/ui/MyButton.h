#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/content/Asset.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

// The base of every tappable control of the game: turns its button's click into OnClick and a
// light haptic pulse, while interactable (a non-interactable button is tinted grey).
class MyButton : public engine::Component {
    QUIVER_COMPONENT(MyButton)

public:
    engine::Event<> OnClick;

    void SetInteractable(bool value);
    bool Interactable() const { return interactable; }

protected:
    void Awake() override;
    virtual void ClickButton();

    bool interactable = true;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> button;
};

// Opens and closes the settings sub-panel (a canvas group that fades on game time and accepts
// input only once open), showing `_on` or `_off`.
class SettingButton : public MyButton {
    QUIVER_COMPONENT(SettingButton)

public:
    static void Reflect(auto& type) {
        type.Field("childCanvas", &SettingButton::childCanvas)
            .Field("_image", &SettingButton::_image)
            .Field("_on", &SettingButton::_on)
            .Field("_off", &SettingButton::_off);
    }

    static constexpr float FADE_TIME = 0.3f;

    bool IsActivated() const { return isActivated; }
    void CloseSettings();

protected:
    void ClickButton() override;

private:
    void Fade(bool open);

    engine::Ref<engine::CanvasGroup> childCanvas;
    bool isActivated = false;
    engine::Ref<engine::Image> _image;
    engine::Asset<engine::Sprite> _on;
    engine::Asset<engine::Sprite> _off;
};

// Turns vibration on and off, showing the picture for the setting.
class VibroButton : public MyButton {
    QUIVER_COMPONENT(VibroButton)

public:
    static void Reflect(auto& type) {
        type.Field("targetImage", &VibroButton::targetImage)
            .Field("onImage", &VibroButton::onImage)
            .Field("offImage", &VibroButton::offImage);
    }

protected:
    void Start() override;
    void ClickButton() override;

private:
    void ShowSetting();

    engine::Ref<engine::Image> targetImage;
    engine::Asset<engine::Sprite> onImage;
    engine::Asset<engine::Sprite> offImage;
};

// A developer's jump to a level index, keeping the level number the loader shows.
class DevLoadLevelButton : public MyButton {
    QUIVER_COMPONENT(DevLoadLevelButton)

public:
    static void Reflect(auto& type) { type.Field("_levelID", &DevLoadLevelButton::_levelID); }

    void Init(int levelID) { _levelID = levelID; }

protected:
    void ClickButton() override;

private:
    int _levelID = 0;
};

// Reloads the current level at once.
class RestartButton : public MyButton {
    QUIVER_COMPONENT(RestartButton)

protected:
    void ClickButton() override;
};
