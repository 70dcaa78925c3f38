#include "engine/content/RegisterEngineComponents.h"

#include "engine/animation/AnimationAssets.h"
#include "engine/animation/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/PerlinNoise.h"
#include "engine/camera/ThirdPersonFollow.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/AssetRegistry.h"

namespace engine {

void RegisterEngineComponents() {
    // Engine parts register their component types here as they arrive, for example
    // ComponentRegistry::Register<Rigidbody>().
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<VirtualCamera>();
    ComponentRegistry::Register<ThirdPersonFollow>();
    ComponentRegistry::Register<PerlinNoise>();
    ComponentRegistry::Register<CameraBrain>();
}

void RegisterEngineAssetKinds(AssetRegistry& assets) {
    RegisterAnimationAssetKinds(assets);
}

}  // namespace engine
