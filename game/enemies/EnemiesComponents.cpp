#include "game/enemies/EnemiesComponents.h"

#include "engine/core/ComponentType.h"
#include "game/enemies/EnemyPart.h"
#include "game/enemies/Part.h"
#include "game/enemies/Weapon.h"

void RegisterEnemiesComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<EnemyPart>();
    ComponentRegistry::Register<Part>();
    ComponentRegistry::Register<Weapon>();
}
