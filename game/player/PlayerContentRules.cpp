#include "game/player/PlayerContentRules.h"

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/SceneChecks.h"
#include "game/player/NavMeshPlayer.h"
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

// The hero walks from wave point to wave point with his navigation agent: without one, or at no
// speed, the level waits for him for ever.
void CheckWalkers(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    ForEachInScene<NavMeshPlayer>(scene, [&](const NavMeshPlayer& hero, const std::string& path) {
        const engine::NavMeshAgent* agent = hero.GetComponent<engine::NavMeshAgent>();
        if (agent == nullptr) {
            errors.Add({file, path, "NavMeshAgent"}, "the hero needs a navigation agent to walk between wave points");
        } else if (!(agent->Speed() > 0.0f)) {
            errors.Add({file, path, "NavMeshAgent.speed"},
                       fmt::format("the hero cannot walk at a speed of {}: it must be above 0", agent->Speed()));
        }
    });
}

}  // namespace

void AddPlayerContentChecks(engine::ContentValidator& validator) {
    validator.AddSceneCheck([](const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
        CheckHeroes(scene, file, errors);
        CheckWalkers(scene, file, errors);
    });
}
