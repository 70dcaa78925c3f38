/*
 * Registers the boss component types with the engine's ComponentRegistry, one call per type. The
 * set covers the bosses themselves, their vehicles, body parts, guns and rotors. Each type's
 * header is included because the template calls name the classes directly.
 */
#include "game/bosses/BossesComponents.h"

#include "engine/core/ComponentType.h"
#include "game/bosses/Boss.h"
#include "game/bosses/BossArmor.h"
#include "game/bosses/BossBigEnemy.h"
#include "game/bosses/BossBody.h"
#include "game/bosses/BossCar.h"
#include "game/bosses/BossHelicopter.h"
#include "game/bosses/BossShoot.h"
#include "game/bosses/BossTank.h"
#include "game/bosses/Driver.h"
#include "game/bosses/DriverPart.h"
#include "game/bosses/Helicopter.h"
#include "game/bosses/HelicopterBlades.h"
#include "game/bosses/HelicopterShoot.h"
#include "game/bosses/MiniBlades.h"
#include "game/bosses/TankPart.h"
#include "game/bosses/TankShoot.h"
#include "game/bosses/Vehicle.h"

void RegisterBossesComponents() {
    using engine::ComponentRegistry;
    // Abstract helpers and shared bases from other headers, such as the TimedGun behind
    // HelicopterShoot, are not listed; only the types named here get registered by this function.
    ComponentRegistry::Register<Boss>();
    ComponentRegistry::Register<BossArmor>();
    ComponentRegistry::Register<BossBigEnemy>();
    ComponentRegistry::Register<BossBody>();
    ComponentRegistry::Register<BossHelicopter>();
    ComponentRegistry::Register<BossShoot>();
    // Helicopter derives from Vehicle yet comes before it, so the list does not keep bases ahead
    // of derived types.
    ComponentRegistry::Register<Helicopter>();
    ComponentRegistry::Register<HelicopterBlades>();
    ComponentRegistry::Register<HelicopterShoot>();
    ComponentRegistry::Register<MiniBlades>();
    ComponentRegistry::Register<Vehicle>();
    ComponentRegistry::Register<BossCar>();
    ComponentRegistry::Register<Driver>();
    ComponentRegistry::Register<DriverPart>();
    ComponentRegistry::Register<BossTank>();
    ComponentRegistry::Register<TankShoot>();
    ComponentRegistry::Register<TankPart>();
}
