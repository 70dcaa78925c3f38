/*
 * Gives the content validator one scene check that runs three passes in turn: the references a
 * Player must have, a navigation agent with a speed above 0 on NavMeshPlayer objects, and the
 * off-mesh links met on the walks between wave points. The passes share only the error list, where
 * a finding carries the file, the scene path and the field at fault. The link pass builds its own
 * navigation mesh, plans the walks on it and compares their corners with the link ends.
 */
#include "game/player/PlayerContentRules.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshProbe.h"
#include "engine/navigation/OffMeshLink.h"
#include "game/SceneChecks.h"
#include "game/player/AgentLinkMover.h"
#include "game/player/NavMeshPlayer.h"
#include "game/player/Player.h"
#include "game/waves/Wave.h"
#include "game/waves/WaveController.h"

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
        // Empty slots do not count: a list of three unset references fails just like an empty
        // list, while one set reference among them is enough.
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
            // Written as "not above 0", the test also catches a NaN speed, which a comparison with
            // <= 0 would let through.
            errors.Add({file, path, "NavMeshAgent.speed"},
                       fmt::format("the hero cannot walk at a speed of {}: it must be above 0", agent->Speed()));
        }
    });
}

// How near a path's corners must lie to a link's ends for the path to cross that link: the ends
// are snapped to the mesh within two agent radii.
constexpr float LINK_END_TOLERANCE = 1.0f;

// A link counts as crossed when two consecutive corners lie near its two ends. With ends at z = 0
// and z = 4, corners at z = 0.3 and z = 3.8 are 0.3 and 0.2 away, both under the tolerance, so the
// path crosses. The opposite direction counts only for a two-way link, and a path with fewer than
// two corners crosses nothing.
bool Crosses(const engine::NavMeshPath& path, const engine::OffMeshLink& link) {
    const auto& corners = path.Corners();
    const glm::vec3 start = link.StartPosition();
    const glm::vec3 end = link.EndPosition();
    const auto near = [](const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b) < LINK_END_TOLERANCE; };
    for (size_t i = 1; i < corners.size(); ++i) {
        if ((near(corners[i - 1], start) && near(corners[i], end)) ||
            (link.BiDirectional() && near(corners[i - 1], end) && near(corners[i], start))) {
            return true;
        }
    }
    return false;
}

// Every link the hero's walk crosses must be one his link mover crosses (a jump or a wall run),
// and a wall run lasts its length over his agent's speed.
void CheckLinksOnTheWay(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    std::vector<const NavMeshPlayer*> heroes;
    ForEachInScene<NavMeshPlayer>(scene, [&](const NavMeshPlayer& hero, const std::string&) { heroes.push_back(&hero); });
    std::vector<std::pair<const engine::OffMeshLink*, std::string>> links;
    ForEachInScene<engine::OffMeshLink>(scene, [&](const engine::OffMeshLink& link, const std::string& path) {
        links.emplace_back(&link, path);
    });
    // Leaves before the mesh is built when there is nothing to compare, and guarantees that
    // heroes.front() below has an element.
    if (heroes.empty() || links.empty()) {
        return;
    }
    // The first hero found stands for the walker. If he has no agent, only the speed test below is
    // skipped; CheckWalkers already reports the missing agent.
    const engine::NavMeshAgent* agent = heroes.front()->GetComponent<engine::NavMeshAgent>();
    engine::NavMeshProbe probe;
    std::string meshError;
    if (!probe.Build(scene, meshError)) {
        return;  // reported with the walks between wave points
    }
    // Shared by all walks and controllers, so a link that several walks cross gives one error,
    // naming the first walk on which it failed.
    std::vector<const engine::OffMeshLink*> reported;
    engine::NavMeshPath path;
    ForEachInScene<WaveController>(scene, [&](const WaveController& controller, const std::string&) {
        std::vector<Wave*> waves;
        controller.GetGameObject().GetComponentsInChildren(waves);
        // Starts empty for each controller, so no walk is planned from the last point of one
        // controller to the first point of the next.
        const WavePoint* previous = nullptr;
        for (const Wave* wave : waves) {
            const WavePoint* point = wave->GetWavePoint();
            // A wave without a point is passed over and previous stays put: with points A, none, C
            // the walk checked is A to C.
            if (point == nullptr) {
                continue;
            }
            if (previous != nullptr &&
                probe.CalculatePath(previous->GetTransform().Position(), point->GetTransform().Position(), path)) {
                for (const auto& [link, site] : links) {
                    if (std::find(reported.begin(), reported.end(), link) != reported.end() || !Crosses(path, *link)) {
                        continue;
                    }
                    const std::string walk = fmt::format("the hero's walk from \"{}\" to \"{}\" crosses this link",
                                                         PathInScene(previous->GetGameObject()),
                                                         PathInScene(point->GetGameObject()));
                    // A link can fail in two ways. An area the link mover does not know fails
                    // whatever the speed; a known area other than the jump fails only when the
                    // agent's speed is not above 0. So at speed 0 a link of area 3 is reported
                    // here, but one of area 2 is not.
                    if (!AgentLinkMover::IsCrossable(link->Area())) {
                        reported.push_back(link);
                        errors.Add({file, site, "area"},
                                   fmt::format("{}, but its area {} is neither a jump (2) nor a wall run (3, 4)", walk,
                                               link->Area()));
                    } else if (link->Area() != AgentLinkMover::JUMP_AREA && agent != nullptr && !(agent->Speed() > 0.0f)) {
                        reported.push_back(link);
                        errors.Add({file, site, "area"},
                                   fmt::format("{}: a wall run, which his NavMeshAgent's speed of {} would never finish",
                                               walk, agent->Speed()));
                    }
                }
            }
            // Moves on even when no path was found, so the next walk starts from this point and
            // not from an older one.
            previous = point;
        }
    });
}

}  // namespace

void AddPlayerContentChecks(engine::ContentValidator& validator) {
    validator.AddSceneCheck([](const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
        CheckHeroes(scene, file, errors);
        CheckWalkers(scene, file, errors);
        CheckLinksOnTheWay(scene, file, errors);
    });
}
