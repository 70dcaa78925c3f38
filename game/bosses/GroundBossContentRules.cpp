/*
 * Checks that armoured cars, driver parts and tanks in a scene have the references their fights
 * rely on. The registered callback runs CheckCars and then CheckTanks, both adding to the same
 * error list without stopping at the first problem. Apart from missing references, two setups are
 * rejected: a car whose two models are one object, and a tank whose target moves along with it.
 */
#include "game/bosses/GroundBossContentRules.h"

#include <string>
#include <string_view>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/SceneChecks.h"
#include "game/bosses/BossCar.h"
#include "game/bosses/BossTank.h"
#include "game/bosses/DriverPart.h"

namespace {

void CheckCars(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    ForEachInScene<BossCar>(scene, [&](const BossCar& car, const std::string& path) {
        if (car.ExploseTemplate() == nullptr) {
            errors.Add({file, path, "_explose"}, "the car needs the template of the blast it dies in");
        }
        if (car.NormalModel() == nullptr) {
            errors.Add({file, path, "normalModel"}, "the car needs its intact model");
        }
        if (car.DestroyModel() == nullptr) {
            // Reached only when a damaged model is set, so two empty references are reported as
            // missing, not as identical.
            errors.Add({file, path, "destroyModel"}, "the car needs the damaged model its first hit swaps in");
        } else if (car.DestroyModel() == car.NormalModel()) {
            errors.Add({file, path, "destroyModel"}, "the damaged model must be another object than the intact one");
        }
        if (car.GetDriver() == nullptr) {
            errors.Add({file, path, "_driver"}, "the car needs its driver, whom the last hit kills");
        }
    });
    // Parts are searched across the whole scene rather than through each car, so a part that no
    // car knows of is still checked.
    ForEachInScene<DriverPart>(scene, [&](const DriverPart& part, const std::string& path) {
        if (part.BossCar() == nullptr) {
            errors.Add({file, path, "_bossCar"}, "the driver's part needs the car its hits go to");
        }
    });
}

// Walks up the parents to the root. The walk starts at the transform itself, so a transform counts
// as being under itself.
bool IsUnder(const engine::Transform& transform, const engine::Transform& ancestor) {
    for (const engine::Transform* at = &transform; at != nullptr; at = at->Parent()) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

void CheckTanks(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    ForEachInScene<BossTank>(scene, [&](const BossTank& tank, const std::string& path) {
        if (tank.ExploseTemplate() == nullptr) {
            errors.Add({file, path, "_explose"}, "the tank needs the template of the blast it dies in");
        }
        if (tank.Tank() == nullptr) {
            errors.Add({file, path, "_tank"}, "the tank needs the body that drives");
        }
        if (tank.TargetPosition() == nullptr) {
            errors.Add({file, path, "_targetPosition"}, "the tank needs the point it drives to and fights from");
        } else if (tank.Tank() != nullptr && IsUnder(*tank.TargetPosition(), *tank.Tank())) {
            errors.Add({file, path, "_targetPosition"},
                       "the target point moves with the tank's body (_tank), so the tank would never arrive");
        }
        if (tank.GetTankShoot() == nullptr) {
            errors.Add({file, path, "_tankShoot"}, "the tank needs its gun");
        }
    });
}

}  // namespace

// Must be called before the validator runs its scene checks for these rules to take part.
void AddGroundBossContentChecks(engine::ContentValidator& validator) {
    validator.AddSceneCheck([](const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
        CheckCars(scene, file, errors);
        CheckTanks(scene, file, errors);
    });
}
