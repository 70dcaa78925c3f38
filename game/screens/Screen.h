#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"
#include "game/ui/MyButton.h"

namespace Vantorel::View {

// A result screen: it fades in, pops in its title, level number and button (on real time), and
// shows "LEVEL {n}" for the level just played. The kinds decide what the button does.
class Screen : public engine::Component {
    QUIVER_COMPONENT(Screen)

public:
    static void Reflect(auto& type) {
        type.Field("button", &Screen::button).Field("label", &Screen::label).Field("levelNumber", &Screen::levelNumber);
    }

    // Puts the screen under the fader.
    void ChangeScreenOrder();

protected:
    void Awake() override;
    virtual void OpenWindow() {}

    engine::Ref<MyButton> button;
    engine::Ref<engine::Transform> label;
    engine::Ref<engine::Text> levelNumber;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Canvas> _canvas;
};

// The win screen: its button asks for an interstitial, then fades to the next level.
class WinScreen : public Screen {
    QUIVER_COMPONENT(WinScreen)

public:
    static void Reflect(auto& type) { Screen::Reflect(type); }

protected:
    void OpenWindow() override;

private:
    void InterstitialContinue();
    void Continue();
};

// The lose screen: its button fades to the same level again.
class LoseScreen : public Screen {
    QUIVER_COMPONENT(LoseScreen)

public:
    static void Reflect(auto& type) { Screen::Reflect(type); }

protected:
    void OpenWindow() override;

private:
    void TryAgain();
};

}  // namespace Vantorel::View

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
