#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/MyButton.h"

// The first-time explanation panel of the tutorial level. On a store without a finished tutorial
// it shows the panel (at most once per run of the app), hides the HUD parts under it and keeps
// the camera still until the accept button is pressed; winning the level stores
// "TutorialComplete" = 1, flushed at once, so the panel never shows again.
class Tutorial : public engine::Component {
    QUIVER_COMPONENT(Tutorial)

public:
    static void Reflect(auto& type) {
        type.Field("button", &Tutorial::button)
            .Field("_tutorial", &Tutorial::_tutorial)
            .Field("_objToHide", &Tutorial::_objToHide)
            .Field("_complete", &Tutorial::_complete);
    }

    static constexpr std::string_view COMPLETE_KEY = "TutorialComplete";

    void Show();
    void Hide();
    void Accept() { Hide(); }
    void Success();

    bool Complete() const { return _complete; }
    MyButton* Button() const { return button.Get(); }
    engine::GameObject* Panel() const { return _tutorial.Get(); }

protected:
    void Awake() override;

private:
    void SetHiddenActive(bool active) const;

    engine::Ref<MyButton> button;
    engine::Ref<engine::GameObject> _tutorial;
    std::vector<engine::Ref<engine::GameObject>> _objToHide;
    bool _complete = false;
};
