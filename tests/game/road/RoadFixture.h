/*
 * Builds a small road chase in code for the car tests, and gives them helpers to run it and to
 * read what happened. Build() registers a scene whose callback makes the hero, the bullet pool,
 * the road, the places to drive to and the wave, then the cars through BuildCar(), and last runs
 * the test's own additions. Loading that scene fills in the pointers the tests work with. The
 * tests then step the engine with Tick() or TickUntil() and read the trace through Count().
 * Component fields are filled in by name with Set(), so these strings have to match the field
 * names in the game classes.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/aggressors/AggressorWave.h"
#include "game/aggressors/FightPosition.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "game/pools/PoolPresenter.h"
#include "game/road/CarPart.h"
#include "game/road/CarWave.h"
#include "game/road/DeadCarPart.h"
#include "game/road/RoadCar.h"
#include "game/road/RoadCarBoss.h"
#include "game/road/RoadCarShoot.h"
#include "game/road/RoadMove.h"
#include "game/road/WheelRotate.h"
#include "tests/game/GameTestSupport.h"

namespace game::test {

// How one car of the fixture is made.
struct CarSetup {
    // Also starts the names of the riders ("Near Driver", "Far Driver"), which keeps the riders of
    // two cars apart in one scene.
    std::string name = "Car";
    glm::vec3 position{30.0f, 0.5f, 0.0f};
    // Counts just the "Part N" pieces; the body, tank, wheel and plate are made whatever the
    // number is.
    int detachableParts = 6;
    // When false, no driver object is made and the car's _driver is not set.
    bool driver = true;
    bool moveToOtherCar = false;
    bool boss = false;
    int health = 5;
};

// Road chase pieces built in code on a level scene: a static road surface on the road layer under
// everything (so that cars know the stretch under them), a hero with his hit and miss points, the
// enemy bullet pool, and the cars asked for: each a kinematic body with a body shell, loose parts
// and a wheel (each a kinematic body with its CarPart), a fuel tank (a weak spot), a driver and two
// gunners (plain enemies without bodies), facing along -x as they drive.
class RoadFixture : public ::testing::Test {
public:
    // Used twice, as the layer of the surface and as the bit in each car's _groundLayer mask; the
    // two must agree for a car to find the stretch under it.
    static constexpr int ROAD_LAYER = 12;

    // Cars are appended to `built` in the order given, so a test that builds twice clears it
    // first; otherwise built[0] would still be a car of the earlier load. On return the scene is
    // loaded and one frame has run.
    void Build(std::vector<CarSetup> cars, std::function<void(engine::Scene&)> more = {}) {
        // Counts start afresh with each build. A test that knocks off 4 parts, builds again and
        // knocks off 2 would otherwise count 6 the second time.
        engine::Trace::ClearLines();
        engine::GameObject& bulletObject = templates.CreateGameObject("Bullet");
        _bullet = &bulletObject.AddComponent<Bullet>();
        // The callback holds its own copies of `cars` and `more`, because the engine keeps it
        // after the parameters of Build() are gone.
        run.engine.Scenes().RegisterScene("level", [this, cars, more](engine::Scene& scene, std::string&) {
            engine::GameObject& hero = scene.CreateGameObject("Hero");
            hero.AddComponent<Player>();
            engine::GameObject& hitPoint = scene.CreateGameObject("HitPoint", &hero.GetTransform());
            hitPoint.GetTransform().SetPosition({0, 1.3f, 0});
            engine::GameObject& miss = scene.CreateGameObject("Miss", &hero.GetTransform());
            miss.GetTransform().SetPosition({0, 3, 2});
            Set(*hero.GetComponent<Player>(), "_hitPoint", engine::Ref<engine::Transform>(&hitPoint.GetTransform()));
            Set(*hero.GetComponent<Player>(), "_missPoints", std::vector<engine::Ref<engine::Transform>>{&miss.GetTransform()});
            PoolPresenter& pools = scene.CreateGameObject("Pools").AddComponent<PoolPresenter>();
            // The pool refers to the template bullet, which lives in the `templates` scene and not
            // in the level being loaded.
            Set(pools, "enemyBullet", engine::Ref<Bullet>(_bullet));
            engine::GameObject& stretch = scene.CreateGameObject("Stretch");
            // The surface, not its parent stretch, carries the collider and the layer, so it is
            // what a car reports as the road under it and what a wreck is put under.
            surface = &scene.CreateGameObject("Surface", &stretch.GetTransform());
            surface->SetLayer(ROAD_LAYER);
            // A box 0.2 high around y = -0.1 reaches up to y = 0, half a unit below the height at
            // which cars, fight places and ditches are set.
            surface->GetTransform().SetPosition({0, -0.1f, 0});
            Set(surface->AddComponent<engine::BoxCollider>(), "size", glm::vec3(200, 0.2f, 40));
            // The two sides mirror each other across z = 0: fight places at z = 4 and -4, ditches
            // 6 further out at z = 10 and -10.
            fightLeft = &scene.CreateGameObject("Fight Left").GetTransform();
            fightLeft->SetPosition({10, 0.5f, 4});
            fightRight = &scene.CreateGameObject("Fight Right").GetTransform();
            fightRight->SetPosition({10, 0.5f, -4});
            ditchLeft = &scene.CreateGameObject("Ditch Left").GetTransform();
            ditchLeft->SetPosition({8, 0.5f, 10});
            ditchRight = &scene.CreateGameObject("Ditch Right").GetTransform();
            ditchRight->SetPosition({8, 0.5f, -10});
            // Has to exist before the cars, since BuildCar() parents each of them to it.
            wave = &scene.CreateGameObject("Wave").AddComponent<AggressorWave>();
            Set(*wave, "_startAtGetFightingStance", false);
            for (const CarSetup& setup : cars) {
                built.push_back(&BuildCar(scene, setup));
            }
            // Runs after the cars, so `more` can already reach them through `built`, as the boss
            // test does. The check is needed because calling an empty std::function throws.
            if (more) {
                more(scene);
            }
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
    }

    // Makes the car object and its pieces first, then hands the finished lists to the car's
    // fields. It needs `wave` to be set, as it dereferences it for the parent.
    RoadCar& BuildCar(engine::Scene& scene, const CarSetup& setup) {
        engine::GameObject& car = scene.CreateGameObject(setup.name, &wave->GetGameObject().GetTransform());
        car.GetTransform().SetPosition(setup.position);
        Set(car.AddComponent<engine::Rigidbody>(), "isKinematic", true);
        // Both branches are lvalues and the boss derives from RoadCar, so the result is a
        // reference to the component itself and not a copy. A test that asked for a boss may cast
        // it back.
        RoadCar& road = setup.boss ? car.AddComponent<RoadCarBoss>() : car.AddComponent<RoadCar>();
        // Makes one piece of the car at a place relative to it, with its own kinematic body,
        // collider and a CarPart that points back to this car. The caller then marks the special
        // ones.
        auto part = [&](const std::string& name, glm::vec3 at) -> CarPart& {
            engine::GameObject& piece = scene.CreateGameObject(name, &car.GetTransform());
            piece.GetTransform().SetLocalPosition(at);
            engine::Rigidbody& body = piece.AddComponent<engine::Rigidbody>();
            Set(body, "isKinematic", true);
            Set(body, "useGravity", false);
            piece.AddComponent<engine::BoxCollider>();
            CarPart& carPart = piece.AddComponent<CarPart>();
            Set(carPart, "_car", engine::Ref<RoadCar>(&road));
            Set(carPart, "_force", 2.0f);
            return carPart;
        };
        std::vector<engine::Ref<CarPart>> loose;
        // The pieces are stacked 0.1 apart from y = 1.0, so six of them end at 1.5. LooseParts()
        // finds them again by the "Part " at the start of the name.
        for (int i = 0; i < setup.detachableParts; ++i) {
            loose.emplace_back(&part("Part " + std::to_string(i), {0, 1.0f + 0.1f * static_cast<float>(i), 0}));
        }
        CarPart& shell = part("Body", {0, 0, 0});
        Set(shell, "_mainPart", true);
        CarPart& tank = part("Fuel Tank", {0, 0.5f, 2});
        Set(tank, "_criticalPart", true);
        CarPart& wheelPart = part("Wheel", {1, -0.3f, -1.5f});
        // A second weak spot, of another kind than the tank: it has a collider and a DeadCarPart
        // but no body or CarPart, so it belongs to none of the car's part lists.
        engine::GameObject& plate = scene.CreateGameObject("Plate", &car.GetTransform());
        plate.AddComponent<engine::BoxCollider>();
        Set(plate.AddComponent<DeadCarPart>(), "_car", engine::Ref<RoadCar>(&road));
        WheelRotate& wheels = car.AddComponent<WheelRotate>();
        Set(wheels, "_wheels", std::vector<engine::Ref<engine::Transform>>{&wheelPart.GetTransform()});
        Set(wheels, "speed", 360.0f);
        std::vector<engine::Ref<Enemy>> gunners;
        // The order fixes the indices in the car's passengers: 0 is left, 1 is right.
        for (const char* name : {"Gunner Left", "Gunner Right"}) {
            gunners.emplace_back(&scene.CreateGameObject(setup.name + " " + name, &car.GetTransform()).AddComponent<Enemy>());
        }
        if (setup.driver) {
            Set(road, "_driver", engine::Ref<Enemy>(&scene.CreateGameObject(setup.name + " Driver", &car.GetTransform()).AddComponent<Enemy>()));
        }
        Set(road, "_passengers", gunners);
        Set(road, "_detachableCarParts", loose);
        Set(road, "_otherCarParts", std::vector<engine::Ref<CarPart>>{&tank, &wheelPart});
        Set(road, "_mainPart", engine::Ref<CarPart>(&shell));
        Set(road, "_groundLayer", engine::LayerMask{1u << ROAD_LAYER});
        Set(road, "_moveToOtherCar", setup.moveToOtherCar);
        Set(road, "_health", setup.health);
        // No drift in these tests: a car stands where it waits.
        for (const char* field : {"leftOffset", "rightOffset", "backOffset", "forwardOffset"}) {
            Set(road, field, 0.0f);
        }
        return road;
    }

    // Pairs a place with a side for StartMove(). The two are not checked against each other, so
    // the caller passes the matching side.
    FightPosition Position(engine::Transform* at, Side side) const {
        FightPosition position;
        position.Side = side;
        position.Transform = at;
        return position;
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            run.engine.Tick();
        }
    }
    // Frames until `done`, at most `limit`; -1 when it never came.
    int TickUntil(const std::function<bool()>& done, int limit = 600) {
        // Ticks before it asks, so a condition that already holds still costs one frame and gives
        // 1. Success is thus always above 0, which is what the tests assert.
        for (int frame = 1; frame <= limit; ++frame) {
            Tick();
            if (done()) {
                return frame;
            }
        }
        return -1;
    }
    // Compares whole event names, among the lines traced since the last Build().
    int Count(const std::string& source, const std::string& event) const {
        int count = 0;
        for (const std::string& name : run.Events(source)) {
            count += name == event ? 1 : 0;
        }
        return count;
    }
    // Take this list before a car blows up: its parts are then moved under the road surface, and a
    // search through the car's children would no longer find them.
    static std::vector<CarPart*> LooseParts(const RoadCar& car) {
        std::vector<CarPart*> parts;
        car.GetGameObject().GetComponentsInChildren(parts, true);
        std::vector<CarPart*> loose;
        for (CarPart* part : parts) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test; "Body", "Fuel Tank" and "Wheel" fail it.
            if (part->Name().rfind("Part ", 0) == 0) {
                loose.push_back(part);
            }
        }
        return loose;
    }

    // Declared before the physics world and the templates scene because both are built from its
    // engine; members are destroyed in reverse order, so the engine also outlives them.
    TracedEngine run;
    engine::PhysicsWorld physics{run.engine};
    engine::Scene templates{run.engine, "templates", "", engine::Scene::State::Templates};
    Bullet* _bullet = nullptr;
    engine::GameObject* surface = nullptr;
    engine::Transform* fightLeft = nullptr;
    engine::Transform* fightRight = nullptr;
    engine::Transform* ditchLeft = nullptr;
    engine::Transform* ditchRight = nullptr;
    AggressorWave* wave = nullptr;
    std::vector<RoadCar*> built;
};

}  // namespace game::test
