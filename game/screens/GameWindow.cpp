/*
 * Refreshes the level caption whenever the window is enabled and empties the progress bar on
 * request; a text or image that is not set is skipped.
 */
#include "game/screens/GameWindow.h"

#include <fmt/format.h>

#include "game/core/Statistics.h"

namespace UI {

void GameWindow::Enable(bool enabled) {
    CanvasGroupBased::Enable(enabled);
    if (enabled) {
        if (engine::Text* text = currentLevelText.Get()) {
            text->SetText(fmt::format("LEVEL {}", Statistics::PlayerLevel()));
        }
    }
}

void GameWindow::ResetProgressBar() {
    if (engine::Image* image = progressImage.Get()) {
        image->SetFillAmount(0.0f);
    }
}

}  // namespace UI
