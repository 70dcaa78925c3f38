#include "engine/content/RegisterEngineComponents.h"

#include "engine/animation/AnimationAssets.h"
#include "engine/animation/Animator.h"
#include "engine/content/AssetRegistry.h"
#include "engine/navigation/RegisterNavigationComponents.h"
#include "engine/ui/RegisterUiComponents.h"

namespace engine {

void RegisterEngineComponents() {
    // Engine parts register their component types here as they arrive, for example
    // ComponentRegistry::Register<Rigidbody>().
    ComponentRegistry::Register<Animator>();
    RegisterNavigationComponents();
    RegisterUiComponents();
}

void RegisterEngineAssetKinds(AssetRegistry& assets) {
    RegisterAnimationAssetKinds(assets);
    RegisterUiAssetKinds(assets);
}

}  // namespace engine
