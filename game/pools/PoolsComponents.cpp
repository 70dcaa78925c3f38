/*
 * Registers the manager and the presenter; Pool is absent because it is a plain class, not a
 * component.
 */
#include "game/pools/PoolsComponents.h"

#include "engine/core/ComponentType.h"
#include "game/pools/PoolManager.h"
#include "game/pools/PoolPresenter.h"

void RegisterPoolsComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<PoolManager>();
    ComponentRegistry::Register<PoolPresenter>();
}
