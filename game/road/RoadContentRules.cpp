/*
 * Checks a scene's roads, car waves and cars and reports what is not set or out of range, as
 * errors that name the file, the object's path and the field. One scene check, added to the
 * validator, runs the three groups in turn. A failed rule does not stop the rest, so one pass
 * lists the problems of an object together. The checks only read the scene.
 */
#include "game/road/RoadContentRules.h"

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/Scene.h"
#include "game/SceneChecks.h"
#include "game/road/CarPart.h"
#include "game/road/CarWave.h"
#include "game/road/RoadCar.h"
#include "game/road/RoadMove.h"

namespace {

void CheckRoads(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    ForEachInScene<RoadMove>(scene, [&](const RoadMove& road, const std::string& path) {
        const auto& parts = road.RenewableRoad();
        // RoadMove::Awake measures the step between stretches from entries 0 and 1, so a shorter
        // list cannot run. The entries present are still checked below: a single one with no
        // Transform gives two errors.
        if (parts.size() < 2) {
            errors.Add({file, path, "_renewableRoad"},
                       fmt::format("the road needs at least 2 stretches for the step between them; it has {}", parts.size()));
        }
        for (size_t i = 0; i < parts.size(); ++i) {
            const engine::Transform* root = parts[i].Transform.Get();
            // The null test comes first because the body is looked up through the root.
            if (root == nullptr || root->GetGameObject().GetComponent<engine::Rigidbody>() == nullptr) {
                errors.Add({file, path, fmt::format("_renewableRoad[{}].Transform", i)},
                           "the stretch needs its root object, with a kinematic rigid body");
            }
        }
        // Written as a negation so that NaN, for which every ordering comparison is false, is
        // reported along with 0 and negative speeds.
        if (!(road.MoveSpeed() > 0.0f)) {
            errors.Add({file, path, "_moveSpeed"}, fmt::format("the road's speed is {}; it must be above 0", road.MoveSpeed()));
        }
    });
}

void CheckCarWaves(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    ForEachInScene<CarWave>(scene, [&](const CarWave& wave, const std::string& path) {
        if (wave.Wave() == nullptr) {
            errors.Add({file, path, "_wave"}, "the car wave needs the aggressor wave whose weapon choice sends its cars");
        }
        if (wave.FightPositions().empty()) {
            errors.Add({file, path, "_fightPositions"}, "the car wave has no fight positions: no car would ever be sent");
        }
        for (size_t i = 0; i < wave.FightPositions().size(); ++i) {
            if (wave.FightPositions()[i].Transform.Get() == nullptr) {
                errors.Add({file, path, fmt::format("_fightPositions[{}].Transform", i)}, "the fight position needs its place");
            }
        }
        if (wave.LeftDitchPosition() == nullptr) {
            errors.Add({file, path, "_leftDitchPosition"}, "the car wave needs the ditch on the left side");
        }
        if (wave.RightDitchPosition() == nullptr) {
            errors.Add({file, path, "_rightDitchPosition"}, "the car wave needs the ditch on the right side");
        }
        // An empty car list passes; only entries that refer to nothing are reported.
        for (size_t i = 0; i < wave.Cars().size(); ++i) {
            if (wave.Cars()[i].Get() == nullptr) {
                errors.Add({file, path, fmt::format("_cars[{}]", i)}, "the entry names no road car");
            }
        }
    });
}

// Reports each null entry under its indexed name, such as _otherCarParts[2] for the third. An
// empty list passes, which is why CheckCars tests the detachable parts for emptiness itself.
void CheckPartList(const std::vector<engine::Ref<CarPart>>& parts, std::string_view field, std::string_view file,
                   const std::string& path, engine::ContentErrors& errors) {
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].Get() == nullptr) {
            errors.Add({file, path, fmt::format("{}[{}]", field, i)}, "the entry names no car part");
        }
    }
}

void CheckCars(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    ForEachInScene<RoadCar>(scene, [&](const RoadCar& car, const std::string& path) {
        if (car.Driver() == nullptr) {
            errors.Add({file, path, "_driver"}, "the road car needs its driver");
        }
        if (car.MainPart() == nullptr) {
            errors.Add({file, path, "_mainPart"}, "the road car needs its body shell");
        }
        if (car.DetachableCarParts().empty()) {
            errors.Add({file, path, "_detachableCarParts"}, "the road car needs parts that hits knock off");
        }
        CheckPartList(car.DetachableCarParts(), "_detachableCarParts", file, path, errors);
        CheckPartList(car.OtherCarParts(), "_otherCarParts", file, path, errors);
        // A mask without bits selects no layer, and 0 is also the field's default, so a car whose
        // layers were never set is caught here.
        if (car.GroundLayer().bits == 0) {
            errors.Add({file, path, "_groundLayer"}, "the road car needs the layers of the road it drives on");
        }
    });
}

}  // namespace

void AddRoadContentChecks(engine::ContentValidator& validator) {
    validator.AddSceneCheck([](const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
        CheckRoads(scene, file, errors);
        CheckCarWaves(scene, file, errors);
        CheckCars(scene, file, errors);
    });
}
