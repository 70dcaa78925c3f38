#include "game/player/PlayerContentRules.h"

#include <string>
#include <string_view>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/SceneChecks.h"
#include "game/player/Player.h"

namespace {

void CheckHeroes(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    ForEachInScene<Player>(scene, [&](const Player& hero, const std::string& path) {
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

}  // namespace

void AddPlayerContentChecks(engine::ContentValidator& validator) {
    validator.AddSceneCheck([](const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
        CheckHeroes(scene, file, errors);
    });
}
