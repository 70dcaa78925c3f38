#include "engine/content/RegisterEngineComponents.h"

#include "engine/animation/AnimationAssets.h"
#include "engine/animation/Animator.h"
#include "engine/content/AssetRegistry.h"
#include "engine/navigation/RegisterNavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"

namespace engine {

void RegisterEngineComponents() {
    // Engine parts register their component types here as they arrive.
    ComponentRegistry::Register<Animator>();
    RegisterNavigationComponents();
    RegisterPhysicsComponents();
}

void RegisterEngineAssetKinds(AssetRegistry& assets) {
    RegisterAnimationAssetKinds(assets);
}

}  // namespace engine
