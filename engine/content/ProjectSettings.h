#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/ContentErrors.h"

namespace engine {

class SceneManager;

// The project's settings file: layer names, the layer pairs that do not collide, the build list
// (scene paths by build index; index 0 is the start-up scene) and the level list file.
//   {"kind": "settings", "layers": {"8": "Player"}, "noCollision": [["Player", "Player"]],
//    "buildList": ["scenes/Startup.json"], "levelList": "settings/levels.json"}
// The level list file: {"kind": "levels", "levels": ["scenes/levels/Level1.json"]}.
// Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" are built in
// and cannot be renamed.
class ProjectSettings {
public:
    static constexpr std::string_view FILE = "settings/project.json";

    // Reads and checks the settings under a content folder, reporting every problem; what is bad
    // is left out. False when the file is missing or cannot be parsed.
    bool Load(const std::filesystem::path& root, ContentErrors& errors);

    // Sets engine::Layers (names and collision matrix) from these settings.
    void ApplyLayers() const;
    // ApplyLayers, and the build list into the scene manager.
    void Apply(SceneManager& scenes) const;

    const std::array<std::string, 32>& LayerNames() const { return _layerNames; }
    const std::vector<std::pair<int, int>>& NoCollision() const { return _noCollision; }
    const std::vector<std::string>& BuildList() const { return _buildList; }
    const std::string& LevelListFile() const { return _levelListFile; }
    // Level scene paths in play order.
    const std::vector<std::string>& Levels() const { return _levels; }

private:
    void ReadLayers(const nlohmann::json& value, ContentErrors& errors);
    void ReadNoCollision(const nlohmann::json& value, ContentErrors& errors);
    void ReadScenePaths(const nlohmann::json& value, std::string_view file, std::string_view field,
                        std::vector<std::string>& paths, ContentErrors& errors) const;
    void ReadLevelList(const nlohmann::json& value, ContentErrors& errors);

    std::filesystem::path _root;
    std::array<std::string, 32> _layerNames;
    std::vector<std::pair<int, int>> _noCollision;
    std::vector<std::string> _buildList;
    std::string _levelListFile;
    std::vector<std::string> _levels;
};

}  // namespace engine
