/*
 * Covers fire, freeze and explosive arrows in one place, with its own recording target and range
 * fixture. Each test sets up blocks, launches arrows through Shoot, runs a fixed number of frames
 * and compares the logged strings. Arrows that release a burst or blast get its template through
 * configure, which runs between adding the arrow component and launching it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/GameLoop.h"
#include "game/enemies/EnemyPart.h"
#include "game/player/Player.h"
#include "game/projectiles/Explosions.h"
#include "game/projectiles/SpecialArrows.h"
#include "tests/game/GameTestSupport.h"

namespace {

// Anything the arrows and blasts can reach, noting what reached it.
class Target : public engine::Component, public IDamagable, public IFreeze, public IBurn {
    QUIVER_COMPONENT(Target)

public:
    // The flag is turned into a word, so a direct hit and a blast of equal damage leave different
    // entries.
    void GetDamage(int damage, bool byArrow) override { log.push_back("damage " + std::to_string(damage) + (byArrow ? " arrow" : " blast")); }
    void GetCriticalDamage(bool) override { log.push_back("critical"); }
    void Freeze(float time, bool byArrow) override { log.push_back("freeze " + std::to_string(static_cast<int>(time)) + (byArrow ? " arrow" : " burst")); }
    void Burn(float time) override { log.push_back("burn " + std::to_string(static_cast<int>(time))); }
    // Holds one entry per call, in order; an empty log means nothing reached the target.
    std::vector<std::string> log;
};

using game::test::Set;

class SpecialArrowTest : public ::testing::Test {
protected:
    // The scene must be registered before it can be loaded by name, and the load must come before
    // the tests, as Block and Shoot create their objects in the active scene.
    SpecialArrowTest() {
        run.engine.Scenes().RegisterScene("range", [](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            scene.CreateGameObject("Hero").AddComponent<Player>();
            return true;
        });
        run.engine.Scenes().LoadScene("range");
        run.engine.Tick();
    }

    // The position is the centre of the box: the default 2 m block at z 10 has its front face at z
    // 9.
    engine::GameObject& Block(const std::string& name, const glm::vec3& position, const glm::vec3& size = {2, 2, 2}) {
        engine::GameObject& object = run.engine.Scenes().ActiveScene().CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::BoxCollider>().SetSize(size);
        return object;
    }
    template <typename A>
    A& Shoot(const glm::vec3& target) {
        engine::GameObject& object = run.engine.Scenes().ActiveScene().CreateGameObject("Arrow");
        object.GetTransform().SetPosition({0, 1, 0});
        auto& body = object.AddComponent<engine::Rigidbody>();
        body.SetUseGravity(false);
        body.SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
        object.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
        run.engine.Scenes().ActiveScene().CreateGameObject("Model", &object.GetTransform());
        A& arrow = object.AddComponent<A>();
        // Has to come before StartFly, so that the arrow already holds its template when it takes
        // off.
        configure(arrow);
        // 35 m at 30 m/s allows about 70 frames of flight, while a block face 9 m away is reached
        // in about 18.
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
    engine::Scene templates{run.engine, "templates", "", engine::Scene::State::Templates};
    // Does nothing by default, so tests without a template can shoot straight away; calling an
    // empty std::function would throw.
    std::function<void(Arrow&)> configure = [](Arrow&) {};
};

TEST_F(SpecialArrowTest, AFireArrowBurnsAnEnemyWithoutDamageAndDamagesOtherThings) {
    engine::GameObject& head = Block("Enemy", {0, 1, 10});
    Target& enemy = head.AddComponent<Target>();
    head.AddComponent<EnemyPart>();
    Target& crate = Block("Crate", {6, 1, 10}).AddComponent<Target>();

    Shoot<FireArrow>({0, 1, 10});
    Frames(30);
    EXPECT_THAT(enemy.log, ::testing::ElementsAre("burn 3"));
    // The hit comes near frame 18 and the arrow stays about 45 frames in an enemy, so by frame 90
    // the first one has ended before the second is shot.
    Frames(60);
    Shoot<FireArrow>({6, 1, 10});
    Frames(40);
    EXPECT_THAT(crate.log, ::testing::ElementsAre("damage 1 arrow", "burn 3"));
}

TEST_F(SpecialArrowTest, AFreezeArrowIntoAWallFreezesEverythingAroundButDamagesNothing) {
    Block("Wall", {0, 1, 10}, {6, 2, 0.5f});
    Target& near = Block("Near", {2, 1, 11.5f}, {1, 1, 1}).AddComponent<Target>();
    // Its nearest side is at x 11.5, well away from the wall that the arrow strikes at x 0.
    Target& far = Block("Far", {12, 1, 11.5f}, {1, 1, 1}).AddComponent<Target>();
    engine::GameObject& burstTemplate = templates.CreateGameObject("Burst");
    FreezeExplose& burst = burstTemplate.AddComponent<FreezeExplose>();
    configure = [&burst](Arrow& arrow) { Set(arrow, "_freezeExplose", engine::Ref<FreezeExplose>(&burst)); };
    Shoot<FreezeArrow>({0, 1, 10});
    Frames(30);
    EXPECT_THAT(near.log, ::testing::ElementsAre("freeze 3 burst"));
    EXPECT_TRUE(far.log.empty());
    Frames(90);  // the burst clears itself away a second after its (empty) effect
    // The lookup uses the copy's name, as the template is plain Burst. A null here would also fit
    // a burst that never appeared; the freeze entry above rules that out.
    EXPECT_EQ(run.engine.Scenes().FindGameObject("Burst(Clone)"), nullptr);
}

TEST_F(SpecialArrowTest, AnExplosiveArrowHitsDirectlyThenWithItsBlastOncePerColliderInRange) {
    engine::GameObject& crate = Block("Crate", {0, 1, 10});
    Target& hit = crate.AddComponent<Target>();
    // Spans x 2.5 to 3.5, clear of the arrow's path along x 0, so only the blast can reach it.
    engine::GameObject& pair = Block("Pair", {3, 1, 10}, {1, 1, 1});
    auto& upper = pair.AddComponent<engine::BoxCollider>();  // a second collider of the same thing
    upper.SetCenter({0, 1.2f, 0});
    upper.SetSize({1, 1, 1});
    Target& twice = pair.AddComponent<Target>();
    engine::GameObject& blastTemplate = templates.CreateGameObject("Blast");
    Explose& blast = blastTemplate.AddComponent<Explose>();
    configure = [&blast](Arrow& arrow) { Set(arrow, "_explose", engine::Ref<Explose>(&blast)); };
    Shoot<ExploseArrow>({0, 1, 10});
    Frames(30);
    // The crate that was struck is not spared by the blast: it takes 1 from the arrow and 1 more
    // from the explosion.
    EXPECT_THAT(hit.log, ::testing::ElementsAre("damage 1 arrow", "damage 1 blast"));
    // One target with two colliders in range gets two calls.
    EXPECT_THAT(twice.log, ::testing::ElementsAre("damage 1 blast", "damage 1 blast"));
    const auto blasts = run.Lines("Explose");
    // A single blast was traced, so the two entries on the pair come from its two colliders and
    // not from two explosions.
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]["radius"], 5.0);
}

}  // namespace
