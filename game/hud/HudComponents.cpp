/*
 * Enters the in-level display's component types in the engine's registry through one call. A type
 * has to be listed here for content to place it by name through this registration.
 */
#include "game/hud/HudComponents.h"

#include "engine/core/ComponentType.h"
#include "game/hud/WeaponIndicator.h"
#include "game/hud/WeaponUI.h"
#include "game/hud/TargetPointer.h"
#include "game/hud/PlayerUI.h"
#include "game/hud/MoneyView.h"
#include "game/hud/FlyMoneyView.h"
#include "game/hud/AimingButtonAnimation.h"
#include "game/hud/AimUI.h"
#include "game/hud/LevelLabel.h"
#include "game/hud/LevelTitle.h"
#include "game/hud/LevelTextHide.h"
#include "game/hud/ProgressZonesUI.h"

// Register is a template over the component class, so each class needs its full definition, and
// therefore its header, included above. A new display component takes both an include and a
// Register line.
void RegisterHudComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<LevelLabel>();
    ComponentRegistry::Register<LevelTextHide>();
    ComponentRegistry::Register<LevelTitle>();
    ComponentRegistry::Register<ProgressZonesUI>();
    ComponentRegistry::Register<AimUI>();
    ComponentRegistry::Register<AimingButtonAnimation>();
    ComponentRegistry::Register<FlyMoneyView>();
    ComponentRegistry::Register<MoneyView>();
    ComponentRegistry::Register<PlayerUI>();
    ComponentRegistry::Register<TargetPointer>();
    ComponentRegistry::Register<WeaponIndicator>();
    ComponentRegistry::Register<WeaponUI>();
}
