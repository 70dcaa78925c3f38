/*
 * Checks a scene's enemies for the references and positions that their run-time code relies on.
 * One scene check runs three passes in turn: bodies and armour, shooters, then fighting positions.
 * Each pass walks the components of a type and adds an error with the file, object path and field,
 * going on after a finding so that one run reports them all. The passes share only the error list.
 */
#include "game/enemies/EnemiesContentRules.h"

#include <string>
#include <string_view>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshProbe.h"
#include "engine/physics/Rigidbody.h"
#include "game/SceneChecks.h"
#include "game/enemies/Armor.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyPart.h"
#include "game/enemies/EnemyShoot.h"

namespace {

void CheckBodies(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    ForEachInScene<EnemyBody>(scene, [&](const EnemyBody& body, const std::string& path) {
        // Each part is paired with its field name, so that an error can name the exact field. The
        // hand check below picks entries by index, so the order matters.
        const std::pair<const char*, const BodyPart*> parts[] = {
            {"_leftLeg", &body.LeftLeg()},     {"_rightLeg", &body.RightLeg()}, {"_leftHand", &body.LeftHand()},
            {"_rightHand", &body.RightHand()}, {"_body", &body.Body()},         {"_head", &body.Head()},
        };
        for (const auto& [field, part] : parts) {
            if (part->Visual.Get() == nullptr) {
                errors.Add({file, path, std::string(field) + ".Visual"}, "every body part needs the object that shows it");
            }
        }
        // Entries 2 and 3 are the left and right hand. If the table above is reordered, these
        // indices must follow.
        for (const auto& [field, hand] : {parts[2], parts[3]}) {
            if (hand->Colliders.empty() || hand->Colliders.front().Get() == nullptr) {
                errors.Add({file, path, std::string(field) + ".Colliders"},
                           "a hand needs at least one collider: the first holds the weapon");
            }
        }
        if (body.CheckerFall() == nullptr) {
            errors.Add({file, path, "checkerFall"}, "the body needs the rigid body that tells when its fall has ended");
        }
        if (body.GetRagdoll() == nullptr) {
            errors.Add({file, path, "_ragdoll"}, "the body needs the ragdoll it falls as");
        }
        // The rule binds only bodies with an Enemy that has an agent, since others cannot run. In
        // play, a missing place makes EnemyBody::BurningRun log a warning and leave the enemy
        // burning where it stands.
        const Enemy* enemy = body.GetComponent<Enemy>();
        if (enemy != nullptr && enemy->Agent() != nullptr && body.RunToInFire() == nullptr) {
            errors.Add({file, path, "runToInFire"}, "an enemy that can run needs the place it runs to when set on fire");
        }
    });
    ForEachInScene<EnemyPart>(scene, [&](const EnemyPart& part, const std::string& path) {
        if (part.EnemyBody() == nullptr) {
            errors.Add({file, path, "_enemyBody"}, "the body part needs the enemy body its hits go to");
        }
    });
    ForEachInScene<Armor>(scene, [&](const Armor& armor, const std::string& path) {
        if (armor.GetComponent<engine::Rigidbody>() == nullptr) {
            errors.Add({file, path, "Rigidbody"}, "an armour piece needs a rigid body to fall off with");
        }
    });
}

void CheckShooters(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    ForEachInScene<EnemyShoot>(scene, [&](const EnemyShoot& shoot, const std::string& path) {
        if (shoot.Weapons().empty()) {
            errors.Add({file, path, "_weapons"}, "the enemy needs at least one weapon");
        } else if (!shoot.HasUsedWeapon()) {
            // This is a logged warning, not an error, so such an enemy does not add to the content
            // errors. An empty weapon list is caught by the branch above and is reported once
            // only.
            engine::Log::Warning("{}: {}: _usedWeaponIndex: {} names none of its {} weapons: this enemy never shoots", file,
                                 path, shoot.UsedWeaponIndex(), shoot.Weapons().size());
        }
    });
}

// An enemy runs over the level's navigation mesh to its fighting position, so that must lie on
// the mesh and be reachable from where the enemy stands.
void CheckFightPositions(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    engine::NavMeshProbe probe;
    std::string meshError;
    bool built = false;
    engine::NavMeshPath path;
    ForEachInScene<Enemy>(scene, [&](const Enemy& enemy, const std::string& site) {
        const engine::Transform* position = enemy.FightPositionTransform();
        // Without an agent the enemy never runs. Without a position Enemy::Awake falls back to the
        // enemy's own transform, so there is no path to test.
        if (enemy.Agent() == nullptr || position == nullptr) {
            return;
        }
        // The mesh is built at the first enemy that needs it, so a scene without running enemies
        // skips that work. The flag is set before the attempt, so a failed build is not repeated,
        // and its text stays in `meshError` for the enemies that follow.
        if (!built) {
            built = true;
            probe.Build(scene, meshError);
        }
        if (!probe.HasMesh()) {
            errors.Add({file, site, "_fightPositionTransform"},
                       fmt::format("the enemy cannot run to its fighting position: no navigation mesh ({})", meshError));
            return;
        }
        const glm::vec3 start = enemy.GetTransform().Position();
        const glm::vec3 end = position->Position();
        if (!probe.CalculatePath(start, end, path)) {
            errors.Add({file, site, "_fightPositionTransform"},
                       "the enemy or its fighting position is off the navigation mesh");
        } else if (path.Status() != engine::NavMeshPathStatus::PathComplete) {
            // A path was found but stops early. The gap is measured from its last corner, or from
            // the start when it has no corners: a last corner at (4, 0, 0) and a goal at (7, 0, 4)
            // give "5.0 m".
            errors.Add({file, site, "_fightPositionTransform"},
                       fmt::format("the enemy cannot reach its fighting position: the path ends {:.1f} m short of it",
                                   glm::distance(path.Corners().empty() ? start : path.Corners().back(), end)));
        }
    });
}

}  // namespace

void AddEnemiesContentChecks(engine::ContentValidator& validator) {
    validator.AddSceneCheck([](const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
        CheckBodies(scene, file, errors);
        CheckShooters(scene, file, errors);
        CheckFightPositions(scene, file, errors);
    });
}
