/*
 * Gives the special arrow tests a common range and a recording target. The fixture loads a scene
 * with a game loop and a hero; a test then places blocks, sets configure if its arrow needs a
 * template, shoots, and advances frames before reading the logs. Nothing moves between ticks, so
 * what a log holds depends on how many frames were run.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/GameLoop.h"
#include "game/player/Player.h"
#include "game/projectiles/Arrow.h"
#include "game/projectiles/DamageContracts.h"
#include "tests/game/GameTestSupport.h"

namespace game::test {

// Anything the arrows and blasts can reach, noting what reached it.
class Target : public engine::Component, public IDamagable, public IFreeze, public IBurn {
    QUIVER_COMPONENT(Target)

public:
    void GetDamage(int damage, bool byArrow) override { log.push_back("damage " + std::to_string(damage) + (byArrow ? " arrow" : " blast")); }
    void GetCriticalDamage(bool) override { log.push_back("critical"); }
    // The cast drops the fraction, so 3.9 would also be logged as 3.
    void Freeze(float time, bool byArrow) override { log.push_back("freeze " + std::to_string(static_cast<int>(time)) + (byArrow ? " arrow" : " burst")); }
    void Burn(float time) override { log.push_back("burn " + std::to_string(static_cast<int>(time))); }
    // Entries stay in call order and repeats are kept, so a test can check both the sequence and
    // the number of calls.
    std::vector<std::string> log;
};

// Shoots special arrows in an empty range at blocks that note what reaches them.
class SpecialArrowFixture : public ::testing::Test {
protected:
    SpecialArrowFixture() {
        run.engine.Scenes().RegisterScene("range", [](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            scene.CreateGameObject("Hero").AddComponent<Player>();
            return true;
        });
        run.engine.Scenes().LoadScene("range");
        run.engine.Tick();
    }

    engine::GameObject& Block(const std::string& name, const glm::vec3& position, const glm::vec3& size = {2, 2, 2}) {
        engine::GameObject& object = run.engine.Scenes().ActiveScene().CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::BoxCollider>().SetSize(size);
        return object;
    }
    // A must derive from Arrow, because configure takes an Arrow reference and StartFly is called
    // on it.
    template <typename A>
    A& Shoot(const glm::vec3& target) {
        engine::GameObject& object = run.engine.Scenes().ActiveScene().CreateGameObject("Arrow");
        object.GetTransform().SetPosition({0, 1, 0});
        auto& body = object.AddComponent<engine::Rigidbody>();
        body.SetUseGravity(false);
        // At 30 m/s and 60 frames a second the arrow moves 0.5 m a frame, ten times its collider's
        // radius, so discrete steps could skip thin things.
        body.SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
        object.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
        run.engine.Scenes().ActiveScene().CreateGameObject("Model", &object.GetTransform());
        A& arrow = object.AddComponent<A>();
        configure(arrow);
        arrow.StartFly(target, 35.0f, 30.0f);
        return arrow;
    }
    void Frames(int frames) {
        for (; frames > 0; --frames) {
            run.engine.Tick();
        }
    }

    game::test::TracedEngine run;
    engine::PhysicsWorld physics{run.engine};
    // Declared after run because it is built on run.engine, and so destroyed before it.
    engine::Scene templates{run.engine, "templates", "", engine::Scene::State::Templates};
    std::function<void(Arrow&)> configure = [](Arrow&) {};
};

}  // namespace game::test
