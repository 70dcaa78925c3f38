#pragma once

namespace engine {
class AssetRegistry;
}

// Registers the game's own asset kinds (the level container) on a content registry.
void RegisterGameAssetKinds(engine::AssetRegistry& assets);
