#include "game/waves/WavesContentRules.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/SceneChecks.h"
#include "game/waves/Wave.h"
#include "game/waves/WaveController.h"

namespace {

void CheckWaves(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    ForEachInScene<WaveController>(scene, [&](const WaveController& controller, const std::string& path) {
        std::vector<Wave*> waves;
        controller.GetGameObject().GetComponentsInChildren(waves);
        if (waves.empty()) {
            errors.Add({file, path, "waves"}, "the wave controller has no active wave below it");
        }
    });
    ForEachInScene<Wave>(scene, [&](const Wave& wave, const std::string& path) {
        if (wave.GetWavePoint() == nullptr) {
            errors.Add({file, path, "wavePoint"}, "the wave needs the point where the hero stands");
        }
    });
}

}  // namespace

void AddWavesContentChecks(engine::ContentValidator& validator) {
    validator.AddSceneCheck([](const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
        CheckWaves(scene, file, errors);
    });
}
