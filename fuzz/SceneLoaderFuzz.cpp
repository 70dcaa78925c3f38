// Feeds arbitrary bytes to the scene and template loader, with every engine and game component
// type known. Bad content must only ever give errors: any crash, sanitizer report or leak here is
// a loader bug.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/content/JsonFile.h"
#include "engine/RegisterEngineComponents.h"
#include "engine/content/SceneReader.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "fuzz/FuzzContent.h"
#include "game/GameAssets.h"
#include "tests/engine/content/ContentTestTypes.h"

namespace {

// Templates and assets are cached by path, failures too: clearing now and then keeps a long run
// from growing without bound on invented paths.
constexpr size_t CACHE_LIMIT = 256;

struct Harness {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Content> content;
};

// The engine and content stay alive to the end: the object registry is a static that may be
// destroyed before they would be.
Harness* harness = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::RegisterComponents();
    // The broken test content also uses the loader tests' own types.
    engine::ComponentRegistry::Register<engine::test::Sentry>();
    engine::ComponentRegistry::Register<engine::test::Beacon>();
    engine::Layers::SetName(8, "Enemy");
    harness = new Harness;
    harness->engine = std::make_unique<engine::Engine>();
    harness->content = std::make_unique<engine::Content>(*harness->engine, fuzz::ScratchContent());
    engine::RegisterEngineAssetKinds(harness->content->Assets());
    RegisterGameAssetKinds(harness->content->Assets());
    engine::test::RegisterTestKinds(harness->content->Assets());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Content& content = *harness->content;
    const std::string_view text = fuzz::Text(data, size);
    engine::ContentErrors errors;
    const std::optional<nlohmann::json> document = engine::JsonFile::Parse("Fuzz.json", text, errors);
    if (document) {
        // A template is read the way the template library reads one, into a scene of its own.
        const bool isTemplate = document->is_object() && document->value("kind", nlohmann::json()) == "template";
        engine::Scene scene(*harness->engine, "Fuzz", "Fuzz.json",
                            isTemplate ? engine::Scene::State::Templates : engine::Scene::State::Building);
        engine::SceneReader reader(scene, "Fuzz.json", content.Templates(), content.Assets(), errors);
        if (isTemplate) {
            reader.ReadTemplate(*document);
        } else {
            reader.ReadScene(*document);
        }
    }
    for (const engine::ContentError& error : errors.All()) {
        // Every error must be printable in its one-line form.
        (void)error.Format();
    }
    if (content.Templates().LoadedCount() + content.Assets().LoadedCount() > CACHE_LIMIT) {
        content.Templates().Clear();
        content.Assets().Clear();
    }
    return 0;
}
