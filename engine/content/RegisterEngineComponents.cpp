#include "engine/content/RegisterEngineComponents.h"

#include "engine/content/AssetRegistry.h"
#include "engine/ui/RegisterUiComponents.h"

namespace engine {

void RegisterEngineComponents() {
    // Engine parts register their component types here as they arrive, for example
    // ComponentRegistry::Register<Rigidbody>().
    RegisterUiComponents();
}

void RegisterEngineAssetKinds(AssetRegistry& assets) {
    RegisterUiAssetKinds(assets);
}

}  // namespace engine
