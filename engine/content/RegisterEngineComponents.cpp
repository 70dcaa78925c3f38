#include "engine/content/RegisterEngineComponents.h"

#include "engine/animation/AnimationAssets.h"
#include "engine/animation/Animator.h"
#include "engine/content/AssetRegistry.h"
#include "engine/navigation/RegisterNavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/RegisterUiComponents.h"

namespace engine {

void RegisterEngineComponents() {
    ComponentRegistry::Register<Animator>();
    RegisterNavigationComponents();
    RegisterPhysicsComponents();
    RegisterUiComponents();
}

void RegisterEngineAssetKinds(AssetRegistry& assets) {
    RegisterAnimationAssetKinds(assets);
    RegisterUiAssetKinds(assets);
}

}  // namespace engine
