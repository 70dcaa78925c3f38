/*
 * Enters the screen, window and fader types in the engine's component registry, one call per type.
 * Base types such as Screen and CanvasGroupBased have their own entries beside the types derived
 * from them.
 */
#include "game/screens/ScreensComponents.h"

#include "engine/core/ComponentType.h"
#include "game/screens/VictoryWindow.h"
#include "game/screens/SceneUI.h"
#include "game/screens/LosingWindow.h"
#include "game/screens/GameWindow.h"
#include "game/screens/CanvasGroupBased.h"
#include "game/screens/LoseScreen.h"
#include "game/screens/Screen.h"
#include "game/screens/ScreenFader.h"
#include "game/screens/ScreenPresenter.h"
#include "game/screens/WinScreen.h"

// A new component type in this folder needs both its include and a line here. Bases need not come
// first: LoseScreen is registered before Screen, for example.
void RegisterScreensComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Vantorel::View::LoseScreen>();
    ComponentRegistry::Register<Vantorel::View::Screen>();
    ComponentRegistry::Register<ScreenFader>();
    ComponentRegistry::Register<ScreenPresenter>();
    ComponentRegistry::Register<Vantorel::View::WinScreen>();
    ComponentRegistry::Register<CanvasGroupBased>();
    ComponentRegistry::Register<SceneUI>();
    ComponentRegistry::Register<UI::GameWindow>();
    ComponentRegistry::Register<UI::LosingWindow>();
    ComponentRegistry::Register<UI::VictoryWindow>();
}
