#include "game/bosses/BossesComponents.h"

#include "engine/core/ComponentType.h"
#include "game/bosses/Boss.h"
#include "game/bosses/BossCar.h"
#include "game/bosses/BossShoot.h"
#include "game/bosses/BossTank.h"
#include "game/bosses/Driver.h"
#include "game/bosses/DriverPart.h"
#include "game/bosses/TankPart.h"
#include "game/bosses/TankShoot.h"
#include "game/bosses/Vehicle.h"

void RegisterBossesComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Boss>();
    ComponentRegistry::Register<BossShoot>();
    ComponentRegistry::Register<Vehicle>();
    ComponentRegistry::Register<BossCar>();
    ComponentRegistry::Register<Driver>();
    ComponentRegistry::Register<DriverPart>();
    ComponentRegistry::Register<BossTank>();
    ComponentRegistry::Register<TankShoot>();
    ComponentRegistry::Register<TankPart>();
}
