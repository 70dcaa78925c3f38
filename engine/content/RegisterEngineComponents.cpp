#include "engine/content/RegisterEngineComponents.h"

#include "engine/content/AssetRegistry.h"

namespace engine {

void RegisterEngineComponents() {
    // Engine parts register their component types here as they arrive, for example
    // ComponentRegistry::Register<Rigidbody>().
}

void RegisterEngineAssetKinds(AssetRegistry& assets) {
    (void)assets;
}

}  // namespace engine
