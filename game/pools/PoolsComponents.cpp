#include "game/pools/PoolsComponents.h"

#include "engine/core/ComponentType.h"
#include "game/pools/PoolManager.h"

void RegisterPoolsComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<PoolManager>();
}
