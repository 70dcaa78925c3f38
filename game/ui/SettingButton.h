#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/ui/MyButton.h"

// Opens and closes the settings sub-panel (a canvas group that fades on game time and accepts
// input only once open, and none from the moment it starts to close), showing `_on` or `_off`.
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
