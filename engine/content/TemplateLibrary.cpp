/*
 * Loads template files on demand and caches the outcome by path, failures included, so a broken
 * template is read and reported once. Get answers from the cache or calls Load, which parses the
 * JSON and has a SceneReader build the objects in a scene owned by the entry. The reader is handed
 * this library as well, so Get can be re-entered during a load, and the stack of paths in _loading
 * exposes cycles.
 */
#include "engine/content/TemplateLibrary.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/AssetRegistry.h"
#include "engine/content/JsonFile.h"
#include "engine/content/SceneReader.h"
#include "engine/core/Scene.h"

namespace engine {

TemplateLibrary::TemplateLibrary(Engine& engine, AssetRegistry& assets) : _engine(engine), _assets(assets) {}

TemplateLibrary::~TemplateLibrary() = default;

// Must not run during a Get, because Load holds references into the map.
void TemplateLibrary::Clear() {
    _templates.clear();
}

GameObject* TemplateLibrary::Get(std::string_view path, ContentErrors& errors, std::string& error) {
    // Checked before the cache, where a template still loading already has an entry with a null
    // root. If A includes B and B includes A, the message ends in "A -> B -> A".
    if (std::find(_loading.begin(), _loading.end(), path) != _loading.end()) {
        std::string chain;
        for (auto it = std::find(_loading.begin(), _loading.end(), path); it != _loading.end(); ++it) {
            chain += *it + " -> ";
        }
        error = fmt::format("template includes itself: {}{}", chain, path);
        return nullptr;
    }
    auto found = _templates.find(path);
    if (found == _templates.end()) {
        // Nested loads may insert more entries while this one is filled; std::map keeps references
        // to its elements valid through that.
        found = _templates.emplace(std::string(path), Entry{}).first;
        _loading.push_back(found->first);
        Load(found->first, found->second, errors);
        _loading.pop_back();
    }
    if (found->second.root == nullptr) {
        error = found->second.failure;
    }
    return found->second.root;
}

void TemplateLibrary::Load(const std::string& path, Entry& entry, ContentErrors& errors) {
    // Stands as the reason if a later step leaves the root null.
    entry.failure = fmt::format("template \"{}\" failed to load", path);
    std::error_code status;
    if (!std::filesystem::is_regular_file(_assets.Root() / path, status)) {
        entry.failure = fmt::format("missing template \"{}\"", path);
        return;
    }
    const std::optional<nlohmann::json> document = JsonFile::Read(_assets.Root(), path, errors);
    if (!document) {
        return;
    }
    entry.scene = std::make_unique<Scene>(_engine, path, path, Scene::State::Templates);
    SceneReader reader(*entry.scene, path, *this, _assets, errors);
    entry.root = reader.ReadTemplate(*document);
}

}  // namespace engine
