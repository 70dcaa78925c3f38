/*
 * Gives the interactive object tests a shared level that is already running when a test body
 * starts. The constructor registers a builder, makes the blast template, loads the scene and ticks
 * once, in that order. Tests reach objects by path through Find and advance time through run.
 */
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/aggressors/Aggressor.h"
#include "game/aggressors/AggressorWave.h"
#include "game/core/GameLoop.h"
#include "game/interactive/ArrowBox.h"
#include "game/interactive/Dynamite.h"
#include "game/player/Player.h"
#include "game/player/PlayerShoot.h"
#include "game/player/WeaponType.h"
#include "game/projectiles/Explose.h"
#include "game/waves/StartWave.h"
#include "game/waves/WaveController.h"
#include "tests/game/GameTestSupport.h"

namespace game::test {

// A level with a hero (who has a fire bow to be given), a start wave and a fight wave holding a guard and a fire-bow crate, and two
// sticks of dynamite within blast range of each other.
class InteractiveLevelFixture : public ::testing::Test {
protected:
    InteractiveLevelFixture() {
        // Runs on loading, after the constructor has set blast; capturing this lets it see the
        // value of that moment.
        run.engine.Scenes().RegisterScene("level", [this](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            engine::GameObject& hero = scene.CreateGameObject("Hero");
            hero.AddComponent<Player>();
            WeaponData fireBow;
            // The bow is a child of the hero, and its name is what a test compares once the crate
            // has handed it over.
            fireBow.Weapon = &scene.CreateGameObject("FireBow", &hero.GetTransform());
            // The data is filled in first and then passed to Set, so the weapon pointer is already
            // in place.
            Set(hero.AddComponent<PlayerShoot>(), "_fireWeapon", fireBow);
            engine::GameObject& waves = scene.CreateGameObject("Waves");
            waves.AddComponent<WaveController>();
            // Created before the fight, which puts it at index 0 of the controller's waves and the
            // fight at index 1; tests rely on that.
            Set(scene.CreateGameObject("Start", &waves.GetTransform()).AddComponent<StartWave>(), "_immediatelyStart", true);
            engine::GameObject& fight = scene.CreateGameObject("Fight", &waves.GetTransform());
            // Without this the fight might begin unprompted, and a test couldn't tell that the
            // crate woke it.
            Set(fight.AddComponent<AggressorWave>(), "_startAtGetFightingStance", false);
            scene.CreateGameObject("Guard", &fight.GetTransform()).AddComponent<Aggressor>();
            engine::GameObject& crate = scene.CreateGameObject("Crate", &fight.GetTransform());
            crate.AddComponent<engine::BoxCollider>();
            Set(crate.AddComponent<ArrowBox>(), "_weaponType", WeaponType::Fire);
            // The number in the name is the x position, so the sticks are "Dynamite0" and
            // "Dynamite3", 3 apart. Changing a position also changes the path tests use.
            for (const float x : {0.0f, 3.0f}) {
                engine::GameObject& stick = scene.CreateGameObject("Dynamite" + std::to_string(static_cast<int>(x)));
                stick.GetTransform().SetPosition({x, 0, 20});
                stick.AddComponent<engine::BoxCollider>();
                Set(stick.AddComponent<Dynamite>(), "_explose", engine::Ref<Explose>(blast));
            }
            return true;
        });
        // One blast serves both sticks. It must exist before LoadScene, or they would be given
        // null.
        blast = &templates.CreateGameObject("Blast").AddComponent<Explose>();
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
    }
    // Gives null when nothing is at the path, which tests use to see that an object has gone.
    // Nested objects need the full path, such as "Waves/Fight/Crate".
    engine::GameObject* Find(const char* path) { return run.engine.Scenes().FindGameObject(path); }

    // Must stay first: the two members below are built from its engine and have to be destroyed
    // before it.
    game::test::TracedEngine run;
    engine::PhysicsWorld physics{run.engine};
    engine::Scene templates{run.engine, "templates", "", engine::Scene::State::Templates};
    Explose* blast = nullptr;
};

}  // namespace game::test
