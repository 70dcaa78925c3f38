// Feeds arbitrary bytes to the game's level container, loaded through the asset registry the way
// the game loads levels/LevelContainer.json. Bad files must only ever give errors.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentErrors.h"
#include "fuzz/FuzzContent.h"
#include "game/GameAssets.h"
#include "game/core/LevelContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::AssetRegistry* assets = [] {
        auto* made = new engine::AssetRegistry(fuzz::ScratchContent());
        RegisterGameAssetKinds(*made);
        return made;
    }();
    fuzz::WriteFile(fuzz::ScratchContent() / "levels/Fuzz.json", fuzz::Text(data, size));
    assets->Clear();
    engine::ContentErrors errors;
    const engine::Asset<LevelContainer> container = assets->Load<LevelContainer>("levels/Fuzz.json", errors);
    if (container) {
        for (const LevelData& level : container->LevelDatas()) {
            (void)level.Scene().ScenePath().size();
        }
    }
    for (const engine::ContentError& error : errors.All()) {
        (void)error.Format();
    }
    return 0;
}
