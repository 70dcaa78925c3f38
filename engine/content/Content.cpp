/*
 * Ties a content folder to an engine. The constructor builds the asset and template stores over
 * one root; Install loads the settings and gives the scene manager a loader. Each load through
 * that loader runs LoadScene, then LoadSceneText, then a SceneReader, collecting problems in a
 * ContentErrors that is logged at the end.
 */
#include "engine/content/Content.h"

#include <nlohmann/json.hpp>

#include "engine/content/JsonFile.h"
#include "engine/content/SceneReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#ifndef QUIVER_CONTENT_DIR
#define QUIVER_CONTENT_DIR "content"
#endif

namespace engine {

// The parameter is moved into _root, so _assets is built from the member. This relies on _root
// being declared before _assets, and _assets before _templates.
Content::Content(Engine& engine, std::filesystem::path root)
    : _engine(engine), _root(std::move(root)), _assets(_root), _templates(engine, _assets) {}

Content::~Content() {
    // The installed loader captures this, so it is taken back before the object goes away.
    if (_installed) {
        _engine.Scenes().SetSceneLoader(nullptr);
    }
}

std::filesystem::path Content::DefaultRoot() {
    return QUIVER_CONTENT_DIR;
}

bool Content::Install(ContentErrors& errors) {
    ContentErrors found;
    const bool loaded = _settings.Load(_root, found);
    found.Log();
    errors.Append(found);
    if (!loaded) {
        return false;
    }
    _settings.Apply(_engine.Scenes());
    _installed = true;
    _engine.Scenes().SetSceneLoader([this](Scene& scene, const std::string& path, std::string& error) {
        ContentErrors sceneErrors;
        const bool built = LoadScene(scene, path, sceneErrors);
        sceneErrors.Log();
        if (!built) {
            error = sceneErrors.Format();
        }
        return built;
    });
    return true;
}

bool Content::LoadScene(Scene& scene, std::string_view path, ContentErrors& errors) {
    const std::optional<std::string> bytes = JsonFile::ReadBytes(_root / path);
    if (!bytes) {
        errors.Add(path, "file not found or unreadable");
        return false;
    }
    return LoadSceneText(scene, path, *bytes, errors);
}

bool Content::LoadSceneText(Scene& scene, std::string_view file, std::string_view text, ContentErrors& errors) {
    const std::optional<nlohmann::json> document = JsonFile::Parse(file, text, errors);
    if (!document) {
        return false;
    }
    SceneReader reader(scene, file, _templates, _assets, errors);
    return reader.ReadScene(*document);
}

}  // namespace engine
