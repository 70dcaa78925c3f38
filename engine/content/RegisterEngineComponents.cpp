#include "engine/content/RegisterEngineComponents.h"

#include "engine/content/AssetRegistry.h"
#include "engine/physics/PhysicsComponents.h"

namespace engine {

void RegisterEngineComponents() {
    // Engine parts register their component types here as they arrive.
    RegisterPhysicsComponents();
}

void RegisterEngineAssetKinds(AssetRegistry& assets) {
    (void)assets;
}

}  // namespace engine
