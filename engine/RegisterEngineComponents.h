#pragma once

namespace engine {

class AssetRegistry;

// Makes the engine's own component types nameable in content. The app calls this once at
// start-up, before loading any scene; each engine part adds its types here. Transform is not
// among them: content writes placement on the object itself.
void RegisterEngineComponents();

// Registers the asset kinds the engine's parts own (materials, meshes...) with a registry.
void RegisterEngineAssetKinds(AssetRegistry& assets);

}  // namespace engine
