#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentErrors.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/TemplateLibrary.h"

namespace engine {

class Engine;
class Scene;

// The one way content reaches the game: the content folder, its settings, its assets and its
// templates. Install() applies the settings to the engine and makes the scene manager build scenes
// from scene files. The Content must outlive every scene it loaded (their objects point at its
// assets and templates) and must be destroyed before the engine.
class Content {
public:
    Content(Engine& engine, std::filesystem::path root);
    ~Content();

    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    Engine& GetEngine() const { return _engine; }
    const std::filesystem::path& Root() const { return _root; }
    AssetRegistry& Assets() { return _assets; }
    TemplateLibrary& Templates() { return _templates; }
    const ProjectSettings& Settings() const { return _settings; }

    // Loads the settings into engine::Layers and the build list, and sets the scene loader.
    // Problems are logged and returned in `errors`; false when the settings file is unusable.
    bool Install(ContentErrors& errors);

    // Builds the scene file at `path` (relative to the content folder) into `scene`, which is
    // being built. Problems in the file are reported and skipped; false only when the file is
    // missing, cannot be parsed or is not a scene.
    bool LoadScene(Scene& scene, std::string_view path, ContentErrors& errors);
    // The same from text already in memory; `file` names it in errors.
    bool LoadSceneText(Scene& scene, std::string_view file, std::string_view text, ContentErrors& errors);

    // The content folder the build was made with.
    static std::filesystem::path DefaultRoot();

private:
    Engine& _engine;
    std::filesystem::path _root;
    AssetRegistry _assets;
    TemplateLibrary _templates;
    ProjectSettings _settings;
    bool _installed = false;
};

}  // namespace engine
