/*
 * Restarts the level from the lose screen: a tap lowers the screen's sorting order, fades in and
 * reloads the scene once the fade has ended, or at once when there is no fader.
 */
#include "game/screens/LoseScreen.h"

#include "game/core/LoadSystem.h"
#include "game/screens/ScreenFader.h"

namespace Vantorel::View {

void LoseScreen::OpenWindow() {
    Screen::OpenWindow();
    if (MyButton* tap = button.Get()) {
        tap->OnClick.Subscribe<&LoseScreen::TryAgain>(this);
    }
}

void LoseScreen::TryAgain() {
    ChangeScreenOrder();
    auto reload = [] {
        if (LoadSystem* loadSystem = LoadSystem::Existing()) {
            loadSystem->ForceReloadScene();
        }
    };
    if (ScreenFader* fader = ScreenFader::Existing()) {
        fader->FadeIn(reload);
    } else {
        reload();
    }
    // Dropping the subscription after the first tap keeps further taps during the fade from
    // starting another reload.
    if (MyButton* tap = button.Get()) {
        tap->OnClick.Unsubscribe<&LoseScreen::TryAgain>(this);
    }
}

}  // namespace Vantorel::View
