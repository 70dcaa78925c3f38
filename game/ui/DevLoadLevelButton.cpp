/*
 * Sets the player level, then loads the chosen index.
 */
#include "game/ui/DevLoadLevelButton.h"

#include "game/core/LoadSystem.h"
#include "game/core/Statistics.h"

void DevLoadLevelButton::ClickButton() {
    MyButton::ClickButton();
    // Levels count from 1, indices from 0: index 4 is level 5.
    Statistics::SetPlayerLevel(_levelID + 1);
    if (LoadSystem* loadSystem = LoadSystem::Existing()) {
        loadSystem->LoadByIndex(_levelID);
    }
}
