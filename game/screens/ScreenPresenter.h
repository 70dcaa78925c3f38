#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "game/core/Singleton.h"
#include "game/screens/Screen.h"

// Shows the result: 1.5 seconds of game time after the level is won or lost, a copy of the win or
// lose screen, with the HUD objects in `objectToHide` put away.
class ScreenPresenter : public Singleton<ScreenPresenter> {
    QUIVER_COMPONENT(ScreenPresenter)

public:
    static void Reflect(auto& type) {
        type.Field("winScreen", &ScreenPresenter::winScreen)
            .Field("loseScreen", &ScreenPresenter::loseScreen)
            .Field("objectToHide", &ScreenPresenter::objectToHide);
    }

    static constexpr float SHOW_DELAY = 1.5f;

protected:
    void Awake() override;

private:
    void ShowWin();
    void ShowLose();
    engine::Routine ShowScreenWithDelay(engine::Ref<Vantorel::View::Screen> screen, float delay);

    engine::Ref<Vantorel::View::Screen> winScreen;
    engine::Ref<Vantorel::View::Screen> loseScreen;
    std::vector<engine::Ref<engine::GameObject>> objectToHide;
    engine::Ref<engine::Canvas> _canvas;
};
