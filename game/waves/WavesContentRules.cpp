/*
 * Checks a scene's waves during content validation. For each controller it gathers the waves below
 * it and tests the walk between consecutive wave points; a second pass over the scene's waves
 * reports those without a point. Findings collect in the error list, so one bad wave does not hide
 * the next.
 */
#include "game/waves/WavesContentRules.h"

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshProbe.h"
#include "game/SceneChecks.h"
#include "game/waves/Wave.h"
#include "game/waves/WaveController.h"

namespace {

// The hero walks from each wave point to the next over the level's navigation mesh (with its links,
// and with every obstacle standing: a cover may never be broken), so each must be reachable from
// the one before.
void CheckWalks(const engine::Scene& scene, std::string_view file, const std::vector<Wave*>& waves,
                engine::ContentErrors& errors) {
    const Wave* previous = nullptr;
    engine::NavMeshProbe probe;
    std::string meshError;
    bool built = false;
    engine::NavMeshPath path;
    for (const Wave* wave : waves) {
        if (wave->GetWavePoint() == nullptr) {
            continue;  // reported by CheckWaves
        }
        if (previous != nullptr) {
            // Built at the first pair of points, so a controller with fewer than two never needs a
            // mesh, and reused for its later pairs.
            if (!built) {
                built = true;
                probe.Build(scene, meshError);
            }
            const std::string from = PathInScene(previous->GetWavePoint()->GetGameObject());
            const glm::vec3 start = previous->GetWavePoint()->GetTransform().Position();
            const glm::vec3 end = wave->GetWavePoint()->GetTransform().Position();
            const std::string site = PathInScene(wave->GetGameObject());
            // A missing mesh would fail each remaining pair alike, so one error stands for them
            // and the walk check ends.
            if (!probe.HasMesh()) {
                errors.Add({file, site, "wavePoint"},
                           fmt::format("the hero cannot walk here from \"{}\": no navigation mesh ({})", from, meshError));
                return;
            }
            if (!probe.CalculatePath(start, end, path)) {
                errors.Add({file, site, "wavePoint"},
                           fmt::format("the hero cannot reach this point from \"{}\": one of them is off the navigation mesh", from));
            } else if (path.Status() != engine::NavMeshPathStatus::PathComplete) {
                // The shortfall is measured from the path's last corner, or from the start if it
                // has none: a last corner at (0, 0, 7) and a point at (0, 0, 10) give 3.0 m.
                errors.Add({file, site, "wavePoint"},
                           fmt::format("the hero cannot reach this point from \"{}\": the path ends {:.1f} m short of it", from,
                                       glm::distance(path.Corners().empty() ? start : path.Corners().back(), end)));
            }
        }
        // Moves on even after a failed walk, so each leg is judged by itself. A wave without a
        // point never gets here: if B has none in A, B, C, the leg tested is A to C.
        previous = wave;
    }
}

void CheckWaves(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    ForEachInScene<WaveController>(scene, [&](const WaveController& controller, const std::string& path) {
        std::vector<Wave*> waves;
        // The same call fills the controller's list in Awake, so the legs are tested in the order
        // of play.
        controller.GetGameObject().GetComponentsInChildren(waves);
        if (waves.empty()) {
            errors.Add({file, path, "waves"}, "the wave controller has no active wave below it");
        }
        CheckWalks(scene, file, waves, errors);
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
