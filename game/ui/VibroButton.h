/*
 * A button bound to the global vibration setting. It holds no copy of the state: the picture is
 * chosen from Settings at start and after each click.
 */
#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/ui/MyButton.h"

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
    // Reads the setting afresh, so call it after the setting has changed.
    void ShowSetting();

    engine::Ref<engine::Image> targetImage;
    engine::Asset<engine::Sprite> onImage;
    engine::Asset<engine::Sprite> offImage;
};
