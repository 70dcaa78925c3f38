/*
 * Turns the game loop's win and lose events into a result screen. Awake subscribes to both, and
 * each handler starts the same routine with its own screen template. After the delay the routine
 * gives a haptic tick, hides the listed objects and instantiates the template.
 */
#include "game/screens/ScreenPresenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "game/core/GameLoop.h"
#include "game/services/MyVibration.h"

void ScreenPresenter::Awake() {
    _canvas = GetComponent<engine::Canvas>();
    if (GameLoop* loop = GameLoop::Instance()) {
        loop->OnWinGame.Subscribe<&ScreenPresenter::ShowWin>(this);
        loop->OnLoseGame.Subscribe<&ScreenPresenter::ShowLose>(this);
    }
}

void ScreenPresenter::ShowWin() {
    StartRoutine(ShowScreenWithDelay(winScreen, SHOW_DELAY));
}

void ScreenPresenter::ShowLose() {
    StartRoutine(ShowScreenWithDelay(loseScreen, SHOW_DELAY));
}

engine::Routine ScreenPresenter::ShowScreenWithDelay(engine::Ref<Vantorel::View::Screen> screen, float delay) {
    // The wait counts game time, so it stretches or stops with the game clock, unlike the screen's
    // own real-time entrance.
    co_await engine::WaitGameSeconds(delay);
    MyVibration::Haptic(MyHapticTypes::Selection);
    for (const engine::Ref<engine::GameObject>& hidden : objectToHide) {
        if (engine::GameObject* object = hidden.Get()) {
            object->SetActive(false);
        }
    }
    // The template is resolved only after the wait; if it is not set, the objects above are still
    // hidden but no screen appears.
    if (const Vantorel::View::Screen* original = screen.Get()) {
        engine::Instantiate(*original);
        engine::Trace::Event("ScreenPresenter", "ShowScreen").Field("screen", original->GetGameObject().Name());
    }
}
