/*
 * Adds Aggressor and AggressorWave to the engine's component registry, which is reached statically
 * and needs no instance.
 */
#include "game/aggressors/AggressorsComponents.h"

#include "engine/core/ComponentType.h"
#include "game/aggressors/Aggressor.h"
#include "game/aggressors/AggressorWave.h"

void RegisterAggressorsComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Aggressor>();
    ComponentRegistry::Register<AggressorWave>();
}
