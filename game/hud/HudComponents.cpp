#include "game/hud/HudComponents.h"

#include "engine/core/ComponentType.h"
#include "game/hud/LevelLabel.h"
#include "game/hud/LevelTitle.h"
#include "game/hud/LevelTextHide.h"
#include "game/hud/ProgressZonesUI.h"

void RegisterHudComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<LevelLabel>();
    ComponentRegistry::Register<LevelTextHide>();
    ComponentRegistry::Register<LevelTitle>();
    ComponentRegistry::Register<ProgressZonesUI>();
}
