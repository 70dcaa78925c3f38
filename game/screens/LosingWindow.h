#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/screens/CanvasGroupBased.h"
#include "game/ui/MyButton.h"

namespace UI {

// The framework's lost-level window: a restart button and a faded line of text. No level of the
// game shows it.
class LosingWindow : public CanvasGroupBased {
    QUIVER_COMPONENT(LosingWindow)

public:
    static void Reflect(auto& type) {
        CanvasGroupBased::Reflect(type);
        type.Field("restartButton", &LosingWindow::restartButton).Field("fadedText", &LosingWindow::fadedText);
    }

    MyButton* RestartButton() const { return restartButton.Get(); }

private:
    engine::Ref<MyButton> restartButton;
    engine::Ref<engine::Text> fadedText;
};

}  // namespace UI
