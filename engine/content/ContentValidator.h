#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/ContentErrors.h"

namespace engine {

class AssetRegistry;
class Content;
class Engine;
class Scene;

// Checks every file of a content folder: the settings, every scene (built, never started),
// template and asset, by the "kind" each JSON file declares. Later parts add their own rules with
// AddSceneCheck and AddFileCheck; each check reports through the same error list.
class ContentValidator {
public:
    // Runs on each scene file after it was built without errors that stopped it.
    using SceneCheck = std::function<void(const Scene& scene, std::string_view file, ContentErrors& errors)>;
    // Runs on each JSON file that parsed.
    using FileCheck = std::function<void(std::string_view file, const nlohmann::json& document, ContentErrors& errors)>;
    // Registers asset kinds on the registry the validator uses.
    using AssetKindsSetup = std::function<void(AssetRegistry& assets)>;

    void AddSceneCheck(SceneCheck check) { _sceneChecks.push_back(std::move(check)); }
    void AddFileCheck(FileCheck check) { _fileChecks.push_back(std::move(check)); }
    void AddAssetKinds(AssetKindsSetup setup) { _assetKinds.push_back(std::move(setup)); }

    // Checks the folder `root`; every problem found is in the result, files in path order.
    // Applies the folder's layer names to engine::Layers while it runs (they are needed to read
    // scenes) and leaves them set.
    ContentErrors Validate(Engine& engine, const std::filesystem::path& root) const;

private:
    void ValidateFile(Content& content, const std::string& file, ContentErrors& errors) const;
    void ValidateAsset(Content& content, std::string_view kind, const std::string& file, ContentErrors& errors) const;
    void ValidateScene(Content& content, const std::string& file, ContentErrors& errors) const;

    std::vector<SceneCheck> _sceneChecks;
    std::vector<FileCheck> _fileChecks;
    std::vector<AssetKindsSetup> _assetKinds;
};

}  // namespace engine
