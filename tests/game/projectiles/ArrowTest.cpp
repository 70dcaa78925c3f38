#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/GameLoop.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyPart.h"
#include "game/player/Player.h"
#include "game/projectiles/Arrow.h"
#include "tests/game/GameTestSupport.h"

namespace {

// A crate the range puts up: counts what reaches it.
class TestCrate : public engine::Component, public IDamagable {
    QUIVER_COMPONENT(TestCrate)

public:
    void GetDamage(int damage, bool byArrow) override { hits.push_back({damage, byArrow}); }
    void GetCriticalDamage(bool) override {}
    std::vector<std::pair<int, bool>> hits;
};

// An enemy body that only notes which parts it loses.
class LosingBody : public EnemyBody {
    QUIVER_COMPONENT(LosingBody)

public:
    void LosePart(EnemyPartType enemyPartType) override { lost.push_back(enemyPartType); }
    std::vector<EnemyPartType> lost;
};

class ArrowTest : public ::testing::Test {
protected:
    ArrowTest() {
        run.engine.Scenes().RegisterScene("range", [](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            scene.CreateGameObject("Hero").AddComponent<Player>();
            return true;
        });
        run.engine.Scenes().LoadScene("range");
        run.engine.Tick();
    }

    // A static 2 m block, 10 m ahead.
    engine::GameObject& Block(const std::string& name, const glm::vec3& position = {0, 1, 10}) {
        engine::GameObject& object = run.engine.Scenes().ActiveScene().CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::BoxCollider>().SetSize({2, 2, 2});
        return object;
    }
    // An arrow on the "bow" at the origin, launched at `target`.
    Arrow& Shoot(const glm::vec3& target, float distance = 35.0f, float speed = 30.0f, bool gravity = false) {
        engine::Scene& scene = run.engine.Scenes().ActiveScene();
        engine::GameObject& bow = scene.CreateGameObject("Bow");
        bow.GetTransform().SetPosition({0, 1, 0});
        engine::GameObject& object = scene.CreateGameObject("Arrow", &bow.GetTransform());
        auto& body = object.AddComponent<engine::Rigidbody>();
        body.SetMass(1.0f);
        body.SetUseGravity(gravity);
        body.SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
        object.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
        scene.CreateGameObject("Model", &object.GetTransform());
        Arrow& arrow = object.AddComponent<Arrow>();
        arrow.StartFly(target, distance, speed);
        return arrow;
    }
    int RunUntilEnded(const Arrow& arrow, int limit = 600) {
        const engine::ObjectHandle handle = arrow.Handle();
        for (int frame = 1; frame <= limit; ++frame) {
            run.engine.Tick();
            if (!engine::Object::IsAlive(handle)) {
                return frame;
            }
        }
        return -1;
    }

    game::test::TracedEngine run;
    engine::PhysicsWorld physics{run.engine};
};

// A falling arrow is launched above its aim point by as much as it drops on the way: it passes
// through the point, near or far, and falls on below the line past it.
TEST_F(ArrowTest, AFallingArrowPassesThroughItsAimPointAndFallsOnPastIt) {
    for (const float range : {6.0f, 14.0f, 30.0f}) {
        SCOPED_TRACE(range);
        const glm::vec3 aim{1.0f, 0.4f, range};  // below and beside the bow at (0, 1, 0)
        Arrow& arrow = Shoot(aim, 35.0f, 30.0f, true);
        const engine::ObjectHandle handle = arrow.Handle();
        const engine::Transform& transform = arrow.GetGameObject().GetTransform();
        glm::vec3 previous = transform.Position();
        float heightAtAim = 100.0f;
        float dropPast = 0.0f;
        for (int frame = 0; frame < 120; ++frame) {
            run.engine.Tick();
            if (!engine::Object::IsAlive(handle)) {  // the arrow and its transform are gone
                break;
            }
            const glm::vec3 now = transform.Position();
            if (previous.z < aim.z && now.z >= aim.z) {
                const float t = (aim.z - previous.z) / (now.z - previous.z);
                heightAtAim = previous.y + (now.y - previous.y) * t;
                EXPECT_NEAR(previous.x + (now.x - previous.x) * t, aim.x, 0.05f);
            }
            const float line = 1.0f + (aim.y - 1.0f) * now.z / aim.z;  // straight on from bow to aim
            dropPast = line - now.y;
            previous = now;
        }
        EXPECT_NEAR(heightAtAim, aim.y, 0.05f);
        EXPECT_GT(dropPast, 0.3f);
    }
}

TEST_F(ArrowTest, ScenerySendsALightPulseCountsNoHitAndEndsAtOnce) {
    Block("Wall");
    Arrow& arrow = Shoot({0, 1, 10});
    const int frames = RunUntilEnded(arrow);
    ASSERT_GT(frames, 0);
    EXPECT_LT(frames, 30);  // 9 m at 30 m/s, well before the flight time of 70 frames
    const auto contacts = run.Lines("Arrow");
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0]["event"], "Contact");
    EXPECT_EQ(contacts[0]["object"], "Wall");
    EXPECT_EQ(contacts[0]["damageable"], false);
    EXPECT_EQ(contacts[1]["event"], "OnEndFly");
    EXPECT_EQ(run.Lines("MyVibration").at(0)["type"], "LightImpact");
    EXPECT_EQ(Player::Instance()->HitCount(), 0);
}

TEST_F(ArrowTest, ADamageableThingTakesTheDamageOnceAndTheHitIsCounted) {
    TestCrate& crate = Block("Crate").AddComponent<TestCrate>();
    Block("Behind", {0, 1, 11.5f});  // touching the crate: the arrow must not act twice
    Arrow& arrow = Shoot({0, 1, 10});
    ASSERT_GT(RunUntilEnded(arrow), 0);
    EXPECT_THAT(crate.hits, ::testing::ElementsAre(std::pair<int, bool>{1, true}));
    EXPECT_EQ(Player::Instance()->HitCount(), 1);
    EXPECT_EQ(run.Lines("MyVibration").at(0)["type"], "Selection");
    EXPECT_EQ(run.Events("Arrow"), (std::vector<std::string>{"Contact", "OnEndFly"}));
}

TEST_F(ArrowTest, AHeadshotLingersForTheHerosLookTimeThenEndsAsAHeadshot) {
    engine::GameObject& head = Block("Head");
    EnemyPart& part = head.AddComponent<EnemyPart>();
    const engine::ComponentType& type = part.Type();
    *static_cast<EnemyPartType*>(type.FindField("_partType")->Address(type.FieldOwner(part))) = EnemyPartType::Head;
    LosingBody& body = head.AddComponent<LosingBody>();
    game::test::Set(part, "_enemyBody", engine::Ref<EnemyBody>(&body));
    bool endedAsHeadshot = false;
    // A flight time (12 / 30 s = 24 frames) shorter than the linger: the hit must end it.
    Arrow& arrow = Shoot({0, 1, 10}, 12.0f);
    arrow.OnEndFly.Subscribe(nullptr, [&endedAsHeadshot](bool headshot) { endedAsHeadshot = headshot; });
    const int frames = RunUntilEnded(arrow);
    const auto contact = run.Lines("Arrow").at(0);
    EXPECT_EQ(contact["enemyPart"], true);
    EXPECT_EQ(contact["head"], true);
    EXPECT_THAT(body.lost, ::testing::ElementsAre(EnemyPartType::Head));
    EXPECT_TRUE(endedAsHeadshot);
    // Its life after the hit is the linger time alone (0.75 s = 45 frames), not the flight time.
    const int hitFrame = contact["frame"];
    const int endFrame = run.Lines("Arrow").at(1)["frame"];
    EXPECT_NEAR(endFrame - hitFrame, 45, 1);
    EXPECT_GT(frames, 45);
}

TEST_F(ArrowTest, AnArrowThatTouchesNothingEndsWhenItsFlightTimeIsUp) {
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        run.engine.GetTime().SetTimeScale(scale);
        run.engine.Tick();
        Arrow& arrow = Shoot({0, 1, 10}, 35.0f, 30.0f);
        // 35 / 30 s of game time: 70 frames, twice as many at half speed.
        EXPECT_NEAR(RunUntilEnded(arrow, 400), 70.0f / scale, 2.0f);
    }
}

}  // namespace
