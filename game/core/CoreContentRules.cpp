#include "game/core/CoreContentRules.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/SceneChecks.h"
#include "game/core/LoadSystem.h"

namespace {

void CheckLoadSystems(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors,
                      const std::filesystem::path& root) {
    ForEachInScene<LoadSystem>(scene, [&](const LoadSystem& loadSystem, const std::string& path) {
        const std::vector<LevelData>& levels = loadSystem.Container().LevelDatas();
        if (levels.empty()) {
            errors.Add({file, path, "levelContainer"}, "the level list is empty: the game has no level to start");
            return;
        }
        const int start = loadSystem.StartLevelIndex();
        if (start < 0 || start >= static_cast<int>(levels.size())) {
            errors.Add({file, path, "startLevelIndex"},
                       fmt::format("{} is outside the level list (0 to {})", start, levels.size() - 1));
        }
        for (size_t i = 0; i < levels.size(); ++i) {
            const std::string& scenePath = levels[i].Scene().ScenePath();
            const std::string field = fmt::format("levelContainer ({}): levelDatas[{}].scene.scenePath",
                                                  loadSystem.ContainerPath(), i);
            std::error_code status;
            if (scenePath.empty()) {
                errors.Add({file, path, field}, "no scene given");
            } else if (!std::filesystem::is_regular_file(root / scenePath, status)) {
                errors.Add({file, path, field}, fmt::format("no scene file \"{}\"", scenePath));
            }
        }
    });
}

}  // namespace

void AddCoreContentChecks(engine::ContentValidator& validator, const std::filesystem::path& root) {
    validator.AddSceneCheck([root](const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
        CheckLoadSystems(scene, file, errors, root);
    });
}
