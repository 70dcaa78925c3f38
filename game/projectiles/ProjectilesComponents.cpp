/*
 * Hands the arrow and blast component types to the engine's ComponentRegistry in one call. For
 * this call to cover another projectile type, it needs both the include of its full definition and
 * a Register line.
 */
#include "game/projectiles/ProjectilesComponents.h"

#include "engine/core/ComponentType.h"
#include "game/projectiles/Arrow.h"
#include "game/projectiles/Explose.h"
#include "game/projectiles/ExploseArrow.h"
#include "game/projectiles/ExploseWithAftermath.h"
#include "game/projectiles/FireArrow.h"
#include "game/projectiles/FreezeArrow.h"
#include "game/projectiles/FreezeExplose.h"

void RegisterProjectilesComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Arrow>();
    ComponentRegistry::Register<Explose>();
    ComponentRegistry::Register<ExploseArrow>();
    ComponentRegistry::Register<ExploseWithAftermath>();
    ComponentRegistry::Register<FireArrow>();
    ComponentRegistry::Register<FreezeArrow>();
    ComponentRegistry::Register<FreezeExplose>();
}
