/*
 * Registers the practice target's component type with the engine's ComponentRegistry.
 */
#include "game/range/RangeComponents.h"

#include "engine/core/ComponentType.h"
#include "game/range/RangeTarget.h"

void RegisterRangeComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<RangeTarget>();
}
