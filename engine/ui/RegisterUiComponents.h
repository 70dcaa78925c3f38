#pragma once

namespace engine {

class AssetRegistry;

// Makes the user-interface components nameable in content.
void RegisterUiComponents();
// Sprites (".png" files and JSON sprite files) and fonts (".ttf" files).
void RegisterUiAssetKinds(AssetRegistry& assets);

}  // namespace engine
