/*
 * Teaches the asset registry to build a LevelContainer: the registered lambda fills a fresh object
 * from JSON through its reflected field list, sending problems to the source's error list.
 */
#include "game/GameAssets.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ValueReader.h"
#include "game/core/LevelContainer.h"

void RegisterGameAssetKinds(engine::AssetRegistry& assets) {
    assets.RegisterKind<LevelContainer>([](const engine::AssetSource& source) -> std::unique_ptr<LevelContainer> {
        auto container = std::make_unique<LevelContainer>();
        nlohmann::json fields = *source.json;
        // The tag is dropped from a copy, so the source document stays unchanged.
        fields.erase("kind");
        engine::ValueReader reader(source.errors, &source.assets, nullptr);
        reader.ReadFields(fields, engine::RecordTypeOf<LevelContainer>().fields, container.get(),
                          engine::ContentSite{source.path, {}, {}});
        return container;
    });
}
