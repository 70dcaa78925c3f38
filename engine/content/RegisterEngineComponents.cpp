#include "engine/content/RegisterEngineComponents.h"

#include "engine/animation/AnimationAssets.h"
#include "engine/animation/Animator.h"
#include "engine/content/AssetRegistry.h"
#include "engine/navigation/RegisterNavigationComponents.h"
#include "engine/render/RenderAssets.h"

namespace engine {

void RegisterEngineComponents() {
    // Engine parts register their component types here as they arrive, for example
    // ComponentRegistry::Register<Rigidbody>().
    ComponentRegistry::Register<Animator>();
    RegisterNavigationComponents();
    RegisterRenderComponents();
}

void RegisterEngineAssetKinds(AssetRegistry& assets) {
    RegisterAnimationAssetKinds(assets);
    RegisterRenderAssetKinds(assets);
}

}  // namespace engine
