#include "game/GameContentRules.h"

#include <fmt/format.h>

#include "engine/content/ContentValidator.h"
#include "engine/RegisterEngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "game/GameAssets.h"
#include "game/GameComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/LoadSystem.h"
#include "game/player/Player.h"
#include "game/waves/Wave.h"
#include "game/waves/WaveController.h"

namespace {

// "Root/Child/Grandchild", the path errors name an object by.
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::Transform* parent = object.GetTransform().Parent(); parent != nullptr; parent = parent->Parent()) {
        path = parent->GetGameObject().Name() + "/" + path;
    }
    return path;
}

template <typename T, typename Check>
void ForEach(const engine::Scene& scene, Check&& check) {
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        std::vector<T*> found;
        scene.GetRoot(i).GetComponentsInChildren(found, true);
        for (T* component : found) {
            check(*component, PathOf(component->GetGameObject()));
        }
    }
}

void CheckLoadSystems(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors,
                      const std::filesystem::path& root) {
    ForEach<LoadSystem>(scene, [&](const LoadSystem& loadSystem, const std::string& path) {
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

void CheckHeroes(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    ForEach<Player>(scene, [&](const Player& hero, const std::string& path) {
        if (hero.GetAnimator() == nullptr) {
            errors.Add({file, path, "animator"}, "the hero needs his animation state machine");
        }
        if (hero.HitPoint() == nullptr) {
            errors.Add({file, path, "_hitPoint"}, "the hero needs a hit point for enemies to aim at");
        }
        if (hero.PlayerBody() == nullptr) {
            errors.Add({file, path, "_playerBody"}, "the hero needs the body that turns to aim");
        }
        bool anyMissPoint = false;
        for (const auto& point : hero.MissPoints()) {
            anyMissPoint = anyMissPoint || point.Get() != nullptr;
        }
        if (!anyMissPoint) {
            errors.Add({file, path, "_missPoints"}, "the hero needs at least one miss point for enemy shots to fly to");
        }
    });
}

void CheckWaves(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    ForEach<WaveController>(scene, [&](const WaveController& controller, const std::string& path) {
        std::vector<Wave*> waves;
        controller.GetGameObject().GetComponentsInChildren(waves);
        if (waves.empty()) {
            errors.Add({file, path, "waves"}, "the wave controller has no active wave below it");
        }
    });
    ForEach<Wave>(scene, [&](const Wave& wave, const std::string& path) {
        if (wave.GetWavePoint() == nullptr) {
            errors.Add({file, path, "wavePoint"}, "the wave needs the point where the hero stands");
        }
    });
}

}  // namespace

void AddGameContentChecks(engine::ContentValidator& validator, const std::filesystem::path& root) {
    validator.AddSceneCheck([root](const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
        CheckLoadSystems(scene, file, errors, root);
        CheckHeroes(scene, file, errors);
        CheckWaves(scene, file, errors);
    });
}

engine::ContentErrors ValidateGameContent(const std::filesystem::path& root) {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::Engine engine;
    engine::ContentValidator validator;
    validator.AddAssetKinds(&engine::RegisterEngineAssetKinds);
    validator.AddAssetKinds(&RegisterGameAssetKinds);
    AddGameContentChecks(validator, root);
    engine::ContentErrors errors = validator.Validate(engine, root);
    engine::Layers::Reset();
    return errors;
}
