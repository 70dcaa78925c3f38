/*
 * Enters the wave component types in the registry one by one; StartWave needs its own line
 * although its base Wave is registered too.
 */
#include "game/waves/WavesComponents.h"

#include "engine/core/ComponentType.h"
#include "game/waves/Cover.h"
#include "game/waves/StartWave.h"
#include "game/waves/Wave.h"
#include "game/waves/WaveController.h"
#include "game/waves/WavePoint.h"

void RegisterWavesComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Cover>();
    ComponentRegistry::Register<StartWave>();
    ComponentRegistry::Register<Wave>();
    ComponentRegistry::Register<WaveController>();
    ComponentRegistry::Register<WavePoint>();
}
