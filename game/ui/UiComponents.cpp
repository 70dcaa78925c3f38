/*
 * Hands the button and panel component types to the engine's registry in one call.
 */
#include "game/ui/UiComponents.h"

#include "engine/core/ComponentType.h"
#include "game/ui/MultiplierBonusPanel.h"
#include "game/ui/HideSettingsButton.h"
#include "game/ui/FpsCounterDevOption.h"
#include "game/ui/DevPanelWindow.h"
#include "game/ui/DevAddMoney.h"
#include "game/ui/DevLoadLevelButton.h"
#include "game/ui/MyButton.h"
#include "game/ui/PopIn.h"
#include "game/ui/RestartButton.h"
#include "game/ui/SettingButton.h"
#include "game/ui/VibroButton.h"

void RegisterUiComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<DevLoadLevelButton>();
    // Registered beside the types derived from it, so a plain MyButton can be placed too.
    ComponentRegistry::Register<MyButton>();
    ComponentRegistry::Register<PopIn>();
    ComponentRegistry::Register<RestartButton>();
    ComponentRegistry::Register<SettingButton>();
    ComponentRegistry::Register<VibroButton>();
    ComponentRegistry::Register<DevAddMoney>();
    ComponentRegistry::Register<DevPanelWindow>();
    ComponentRegistry::Register<FpsCounterDevOption>();
    ComponentRegistry::Register<HideSettingsButton>();
    // Its zones, MultipierBonusData, need no line of their own: they are plain structs reflected
    // through the panel's `_bonusData`.
    ComponentRegistry::Register<MultiplierBonusPanel>();
}
