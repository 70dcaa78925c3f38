/*
 * Checks scenes for mistakes that would stop the game from starting or finishing a level. Each
 * checked scene has its LoadSystem components examined, and a scene that some level container
 * lists must also hold a WaveController. The set of listed scenes comes from scanning the content
 * folder and is kept for the scenes that follow. Problems are added to the error list rather than
 * thrown, so one run can report several.
 */
#include "game/core/CoreContentRules.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentValidator.h"
#include "engine/content/JsonFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/SceneChecks.h"
#include "game/core/LoadSystem.h"
#include "game/waves/WaveController.h"

namespace {

void CheckLoadSystems(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors,
                      const std::filesystem::path& root) {
    ForEachInScene<LoadSystem>(scene, [&](const LoadSystem& loadSystem, const std::string& path) {
        const std::vector<LevelData>& levels = loadSystem.Container().LevelDatas();
        // Returning here also keeps levels.size() - 1 in the next message from wrapping round to a
        // huge number.
        if (levels.empty()) {
            errors.Add({file, path, "levelContainer"}, "the level list is empty: the game has no level to start");
            return;
        }
        const int start = loadSystem.StartLevelIndex();
        // With three levels the indices 0 to 2 pass, while -1 and 3 are reported.
        if (start < 0 || start >= static_cast<int>(levels.size())) {
            errors.Add({file, path, "startLevelIndex"},
                       fmt::format("{} is outside the level list (0 to {})", start, levels.size() - 1));
        }
        for (size_t i = 0; i < levels.size(); ++i) {
            const std::string& scenePath = levels[i].Scene().ScenePath();
            const std::string field = fmt::format("levelContainer ({}): levelDatas[{}].scene.scenePath",
                                                  loadSystem.ContainerPath(), i);
            std::error_code status;
            // The empty path is tested first because root joined with it names the folder itself,
            // which would be reported as a missing file with a blank name.
            if (scenePath.empty()) {
                errors.Add({file, path, field}, "no scene given");
            } else if (!std::filesystem::is_regular_file(root / scenePath, status)) {
                errors.Add({file, path, field}, fmt::format("no scene file \"{}\"", scenePath));
            }
        }
    });
}

// The scene paths every level container of the folder names: the game's levels. Problems with
// the containers themselves are reported where they are checked as assets.
std::set<std::string> LevelScenes(const std::filesystem::path& root) {
    std::set<std::string> levels;
    std::error_code status;
    // The error_code forms keep a bad folder from throwing: if root cannot be opened the set stays
    // empty, and if a later step fails the scan ends with the names found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(root, status);
         !status && it != std::filesystem::recursive_directory_iterator(); it.increment(status)) {
        if (!it->is_regular_file(status) || it->path().extension() != ".json") {
            continue;
        }
        engine::ContentErrors ignored;
        const std::string file = std::filesystem::relative(it->path(), root, status).generic_string();
        const std::optional<nlohmann::json> document = engine::JsonFile::Read(root, file, ignored);
        // is_object has to come before value, which throws on JSON that is not an object.
        if (!document || !document->is_object() || document->value("kind", nlohmann::json()) != "levelContainer") {
            continue;
        }
        const auto list = document->find("levelDatas");
        // A levelDatas that is missing or not an array is read as an empty list, and an entry
        // without a text scenePath is passed over.
        for (const nlohmann::json& level : list != document->end() && list->is_array() ? *list : nlohmann::json::array()) {
            const nlohmann::json* path = level.is_object() && level.contains("scene") && level["scene"].is_object()
                                             ? &level["scene"]
                                             : nullptr;
            if (path != nullptr && path->contains("scenePath") && (*path)["scenePath"].is_string()) {
                levels.insert((*path)["scenePath"].get<std::string>());
            }
        }
    }
    return levels;
}

// Only the wave controller ever wins a level: a level without one waits for ever.
void CheckLevel(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    bool hasController = false;
    ForEachInScene<WaveController>(scene, [&](const WaveController&, const std::string&) { hasController = true; });
    if (!hasController) {
        errors.Add({file, {}, "objects"}, "the level has no WaveController: nothing can ever win it");
    }
}

}  // namespace

void AddCoreContentChecks(engine::ContentValidator& validator, const std::filesystem::path& root) {
    // The folder is scanned for its level containers once, when the first scene is checked.
    auto levels = std::make_shared<std::optional<std::set<std::string>>>();
    // The check holds its own copy of root and shares ownership of the cache, so both outlive this
    // function.
    validator.AddSceneCheck(
        [root, levels](const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
            CheckLoadSystems(scene, file, errors, root);
            // An empty optional means not scanned yet; a scan that finds no levels stores an empty
            // set and is not repeated.
            if (!levels->has_value()) {
                *levels = LevelScenes(root);
            }
            // Paths are compared as text, so a scene counts as a level only if a container spells
            // its path exactly as file does.
            if ((*levels)->contains(std::string(file))) {
                CheckLevel(scene, file, errors);
            }
        });
}
