#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

// The level number label: "LEVEL {n}" with the level the player is on, or the scene's LevelTitle.
class LevelLabel : public engine::Component {
    QUIVER_COMPONENT(LevelLabel)

public:
    void UpdateLevelNumberText();
    // Fades the label out over 0.5 s of game time, then puts it away.
    void HideLevelLabel();

protected:
    void Awake() override;

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Text> levelNumberText;
};
