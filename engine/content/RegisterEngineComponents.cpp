#include "engine/content/RegisterEngineComponents.h"

#include "engine/content/AssetRegistry.h"
#include "engine/render/RenderAssets.h"

namespace engine {

void RegisterEngineComponents() {
    // Engine parts register their component types here as they arrive, for example
    // ComponentRegistry::Register<Rigidbody>().
    RegisterRenderComponents();
}

void RegisterEngineAssetKinds(AssetRegistry& assets) {
    RegisterRenderAssetKinds(assets);
}

}  // namespace engine
