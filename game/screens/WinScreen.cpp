/*
 * Leads from the win screen to the next level. A tap requests an interstitial, whose callback runs
 * Continue; that fades in and asks the load system for the next level, or asks directly when there
 * is no fader. A missing load system leaves the level unchanged.
 */
#include "game/screens/WinScreen.h"

#include "game/core/LoadSystem.h"
#include "game/screens/ScreenFader.h"
#include "game/services/MyAdsManager.h"
#include "game/services/MyAnalyticsManager.h"

namespace Vantorel::View {

void WinScreen::OpenWindow() {
    Screen::OpenWindow();
    if (MyButton* tap = button.Get()) {
        tap->OnClick.Subscribe<&WinScreen::InterstitialContinue>(this);
    }
}

void WinScreen::InterstitialContinue() {
    // The callback may come long after the tap, so it keeps a handle and resolves it then; if the
    // screen is gone, Continue is not run.
    const engine::ObjectHandle self = Handle();
    MyAdsManager::InterstitialShow(
        [self] {
            if (auto* screen = static_cast<WinScreen*>(engine::Object::Resolve(self))) {
                screen->Continue();
            }
        },
        "default");
    // The ads manager can call back before InterstitialShow returns, so Continue may already have
    // run by this point.
    if (MyButton* tap = button.Get()) {
        tap->OnClick.Unsubscribe<&WinScreen::InterstitialContinue>(this);
    }
}

void WinScreen::Continue() {
    ChangeScreenOrder();
    if (ScreenFader* fader = ScreenFader::Existing()) {
        fader->FadeIn([] {
            if (LoadSystem* loadSystem = LoadSystem::Existing()) {
                loadSystem->CalculateNextLevel();
            }
        });
    } else if (LoadSystem* loadSystem = LoadSystem::Existing()) {
        loadSystem->CalculateNextLevel();
    }
    MyAnalyticsManager::LevelWin(0);
}

}  // namespace Vantorel::View
