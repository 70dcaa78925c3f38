/*
 * Puts five component types into the engine's registry in a single call, which has to come before
 * loading any content that names one of them.
 */
#include "game/core/CoreComponents.h"

#include "engine/core/ComponentType.h"
#include "game/core/DontDestroyOnLoad.h"
#include "game/core/DontDestroyOnLoadGameObject.h"
#include "game/core/GameLoop.h"
#include "game/core/LoadSystem.h"
#include "game/core/Loader.h"

void RegisterCoreComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Morrowfin::Scripts::DontDestroyOnLoad>();
    ComponentRegistry::Register<DontDestroyOnLoadGameObject>();
    ComponentRegistry::Register<GameLoop>();
    ComponentRegistry::Register<LoadSystem>();
    ComponentRegistry::Register<Loader>();
}
