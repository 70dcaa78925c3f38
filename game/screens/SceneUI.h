#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/screens/GameWindow.h"
#include "game/screens/LosingWindow.h"
#include "game/screens/VictoryWindow.h"

// Holds the framework's three windows; hides them all before the first frame. The developer's
// hide-everything tap switches their objects off and on together.
class SceneUI : public engine::Component {
    QUIVER_COMPONENT(SceneUI)

public:
    static void Reflect(auto& type) {
        type.Field("gameWindow", &SceneUI::gameWindow)
            .Field("victoryWindow", &SceneUI::victoryWindow)
            .Field("losingWindow", &SceneUI::losingWindow);
    }

    UI::GameWindow* GameWindow() const { return gameWindow.Get(); }
    UI::VictoryWindow* VictoryWindow() const { return victoryWindow.Get(); }
    UI::LosingWindow* LosingWindow() const { return losingWindow.Get(); }

    void HideAll();
    void SetActiveAllWindow(bool value);

protected:
    void Start() override { HideAll(); }

private:
    engine::Ref<UI::GameWindow> gameWindow;
    engine::Ref<UI::VictoryWindow> victoryWindow;
    engine::Ref<UI::LosingWindow> losingWindow;
};
