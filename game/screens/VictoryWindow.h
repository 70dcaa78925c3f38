#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/screens/CanvasGroupBased.h"
#include "game/ui/MyButton.h"

namespace UI {

// The framework's won-level window: "LEVEL n COMPLETED" for the level before the framework's
// player level, shown after `showDelay` seconds of game time; while enabled it listens for
// rewarded advertisements becoming available (and does nothing with that). No level of the game
// shows it.
class VictoryWindow : public CanvasGroupBased {
    QUIVER_COMPONENT(VictoryWindow)

public:
    static void Reflect(auto& type) {
        CanvasGroupBased::Reflect(type);
        type.Field("continueButton", &VictoryWindow::continueButton)
            .Field("completedLevelNumberText", &VictoryWindow::completedLevelNumberText)
            .Field("showDelay", &VictoryWindow::showDelay);
    }

    using CanvasGroupBased::Enable;
    void Enable(bool enabled) override;
    MyButton* ContinueButton() const { return continueButton.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ShowAfterDelay();
    void RewardedAvailable(bool) {}

    engine::Ref<MyButton> continueButton;
    engine::Ref<engine::Text> completedLevelNumberText;
    float showDelay = 0.0f;
    engine::RoutineHandle _showing;
    engine::SubscriptionToken _rewarded;
};

}  // namespace UI
