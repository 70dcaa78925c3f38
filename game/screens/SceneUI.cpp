/*
 * Switches the windows in two ways: HideAll goes through each window's own Enable, while
 * SetActiveAllWindow toggles their game objects and makes no Enable call. Windows that are not set
 * are skipped.
 */
#include "game/screens/SceneUI.h"

#include "engine/core/GameObject.h"

void SceneUI::HideAll() {
    if (UI::GameWindow* window = gameWindow.Get()) {
        window->Enable(false);
    }
    if (UI::VictoryWindow* window = victoryWindow.Get()) {
        window->Enable(false);
    }
    if (UI::LosingWindow* window = losingWindow.Get()) {
        window->Enable(false);
    }
}

void SceneUI::SetActiveAllWindow(bool value) {
    CanvasGroupBased* windows[] = {gameWindow.Get(), victoryWindow.Get(), losingWindow.Get()};
    for (CanvasGroupBased* window : windows) {
        if (window != nullptr) {
            window->GetGameObject().SetActive(value);
        }
    }
}
