/*
 * Runs the common click first, then asks any existing LoadSystem to reload.
 */
#include "game/ui/RestartButton.h"

#include "game/core/LoadSystem.h"

void RestartButton::ClickButton() {
    MyButton::ClickButton();
    if (LoadSystem* loadSystem = LoadSystem::Existing()) {
        loadSystem->ForceReloadScene();
    }
}
