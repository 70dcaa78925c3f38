/*
 * Shows the victory window, at once or after a delay, and ties a rewarded-ad subscription to the
 * component's enabled state. Enable cancels a pending show before anything else, so the latest
 * call wins. The routine handle is set only while a delayed show is waiting.
 */
#include "game/screens/VictoryWindow.h"

#include <fmt/format.h>

#include "game/core/Statistics.h"
#include "game/services/MyAdsManager.h"

namespace UI {

void VictoryWindow::Enable(bool enabled) {
    if (_showing.IsSet()) {
        StopRoutine(_showing);
        _showing = {};
    }
    if (!enabled) {
        CanvasGroupBased::Enable(false);
        return;
    }
    if (engine::Text* text = completedLevelNumberText.Get()) {
        // The player level is taken to have moved on already: at level 5 the text reads "LEVEL 4
        // COMPLETED".
        text->SetText(fmt::format("LEVEL {} COMPLETED", Statistics::PlayerLevel() - 1));
    }
    if (showDelay > 0.0f) {
        _showing = StartRoutine(ShowAfterDelay());
    } else {
        CanvasGroupBased::Enable(true);
    }
}

engine::Routine VictoryWindow::ShowAfterDelay() {
    co_await engine::WaitGameSeconds(showDelay);
    // Cleared before showing, so a later Enable does not try to stop a routine that has done its
    // waiting.
    _showing = {};
    CanvasGroupBased::Enable(true);
}

void VictoryWindow::OnEnable() {
    _rewarded = MyAdsManager::RewardedEnable(this, [this](bool available) { RewardedAvailable(available); });
}

void VictoryWindow::OnDisable() {
    // At a scene's end the ads service may be gone first; its listeners go with it.
    if (_rewarded.IsSet() && MyAdsManager::Existing() != nullptr) {
        MyAdsManager::RewardedDisable(_rewarded);
    }
    _rewarded = {};
}

}  // namespace UI
