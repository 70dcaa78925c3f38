/*
 * Hands every enemy component type included here to the engine's registry, one call per type. It
 * keeps no state of its own.
 */
#include "game/enemies/EnemiesComponents.h"

#include "engine/core/ComponentType.h"
#include "game/enemies/Armor.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAnimationCallback.h"
#include "game/enemies/EnemyArmor.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBodyBase.h"
#include "game/enemies/EnemyPart.h"
#include "game/enemies/EnemyShoot.h"
#include "game/enemies/Part.h"
#include "game/enemies/Ragdoll.h"
#include "game/enemies/Weapon.h"

void RegisterEnemiesComponents() {
    using engine::ComponentRegistry;
    // Register is instantiated with the type itself, so each line needs the matching include
    // above. Both lists are alphabetical, and a base such as EnemyBodyBase has its own entry
    // beside EnemyBody.
    ComponentRegistry::Register<Armor>();
    ComponentRegistry::Register<Bullet>();
    ComponentRegistry::Register<Enemy>();
    ComponentRegistry::Register<EnemyAnimationCallback>();
    ComponentRegistry::Register<EnemyArmor>();
    ComponentRegistry::Register<EnemyBody>();
    ComponentRegistry::Register<EnemyBodyBase>();
    ComponentRegistry::Register<EnemyPart>();
    ComponentRegistry::Register<EnemyShoot>();
    ComponentRegistry::Register<Part>();
    ComponentRegistry::Register<Ragdoll>();
    ComponentRegistry::Register<Weapon>();
}
