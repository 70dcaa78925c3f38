/*
 * Checks each BossHelicopter in a scene for the references and heights its flight, damage and
 * death depend on. AddBossesContentChecks hands the validator a callback, which runs
 * CheckHelicopters, which in turn runs CheckGunner for both sides. Problems are added to the
 * shared error list and checking goes on, so one pass can report several faults of the same
 * helicopter.
 */
#include "game/bosses/BossesContentRules.h"

#include <string>
#include <string_view>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/SceneChecks.h"
#include "game/bosses/BossHelicopter.h"
#include "game/enemies/Enemy.h"

namespace {

// The field argument names the helicopter's reference, so a missing left gunner is told apart from
// a missing right one.
void CheckGunner(const Enemy* gunner, const char* field, std::string_view file, const std::string& path,
                 engine::ContentErrors& errors) {
    if (gunner == nullptr) {
        errors.Add({file, path, field}, "the helicopter needs both gunners");
    } else if (!gunner->SpecialConditionsToAggro()) {
        // Reported under the gunner's own scene path, not the helicopter's, because the flag to
        // change sits on his Enemy component.
        errors.Add({file, PathInScene(gunner->GetGameObject()), "Enemy._specialConditionsToAggro"},
                   "a helicopter's gunner must wait for the helicopter to start him");
    }
}

void CheckHelicopters(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    ForEachInScene<BossHelicopter>(scene, [&](const BossHelicopter& boss, const std::string& path) {
        const engine::Transform* fly = boss.FlyPosition();
        const engine::Transform* destroy = boss.DestroyPosition();
        if (fly == nullptr) {
            errors.Add({file, path, "_flyPosition"}, "the helicopter needs the hover point it climbs to");
        }
        if (destroy == nullptr) {
            // Heights are compared only when both points exist, so a missing hover point gives one
            // error, not two. Equal heights fail as well: with both at 20 the fall would have no
            // distance to cover, while 5 against 20 passes.
            errors.Add({file, path, "_destroyPosition"}, "the helicopter needs the height at which its fall explodes");
        } else if (fly != nullptr && destroy->Position().y >= fly->Position().y) {
            errors.Add({file, path, "_destroyPosition"},
                       "its height must lie below the hover point's (_flyPosition), or the fall never explodes there");
        }
        if (!boss.HasExplose()) {
            errors.Add({file, path, "_explose"}, "the helicopter needs the explosion template of its death");
        }
        if (boss.NormalModel() == nullptr) {
            errors.Add({file, path, "normalModel"}, "the helicopter needs its intact model");
        }
        if (boss.DestroyModel() == nullptr) {
            errors.Add({file, path, "destroyModel"}, "the helicopter needs the damaged model its first hit swaps in");
        }
        const engine::Transform* body = boss.Body();
        if (body == nullptr) {
            // The init-statement keeps rb in scope for the condition. A missing rigid body fails,
            // and so does a non-kinematic one with gravity; a kinematic body passes even with
            // gravity switched on, since gravity does not move it.
            errors.Add({file, path, "_helicopter"}, "the helicopter needs the body that flies");
        } else if (const engine::Rigidbody* rb = body->GetGameObject().GetComponent<engine::Rigidbody>();
                   rb == nullptr || (!rb->IsKinematic() && rb->UseGravity())) {
            errors.Add({file, path, "_helicopter"},
                       "the body needs a rigid body that does not fall before its fall (kinematic, or without gravity)");
        }
        CheckGunner(boss.LeftPassanger(), "_leftPassanger", file, path, errors);
        CheckGunner(boss.RightPassanger(), "_rightPassanger", file, path, errors);
    });
}

}  // namespace

void AddBossesContentChecks(engine::ContentValidator& validator) {
    // The lambda captures nothing, so it holds no reference that could outlive this call.
    validator.AddSceneCheck([](const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
        CheckHelicopters(scene, file, errors);
    });
}
