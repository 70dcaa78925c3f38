#pragma once

namespace engine {

class AssetRegistry;

// Registers the "animationClip" and "animatorController" asset kinds (docs/animation.md). A
// controller names its clips by file path; both belong to the registry and live as long as it.
void RegisterAnimationAssetKinds(AssetRegistry& assets);

}  // namespace engine
