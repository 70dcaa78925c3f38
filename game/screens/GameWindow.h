#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/CanvasGroupBased.h"

namespace UI {

// The framework's in-play window: "LEVEL n" from the framework's player level, and a progress
// bar. No level of the game shows it.
class GameWindow : public CanvasGroupBased {
    QUIVER_COMPONENT(GameWindow)

public:
    static void Reflect(auto& type) {
        CanvasGroupBased::Reflect(type);
        type.Field("currentLevelText", &GameWindow::currentLevelText).Field("progressImage", &GameWindow::progressImage);
    }

    using CanvasGroupBased::Enable;
    void Enable(bool enabled) override;
    void ResetProgressBar();

private:
    engine::Ref<engine::Text> currentLevelText;
    engine::Ref<engine::Image> progressImage;
};

}  // namespace UI
