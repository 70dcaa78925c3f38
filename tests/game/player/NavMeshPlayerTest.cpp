#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/RegisterNavigationComponents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameLoop.h"
#include "game/player/Control.h"
#include "game/player/ControlSystem.h"
#include "game/player/NavMeshPlayer.h"
#include "game/player/PlayerShoot.h"
#include "game/waves/Cover.h"
#include "game/waves/StartWave.h"
#include "game/waves/WaveController.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// A wave that holds the hero until the test clears it, as if its last enemy had died.
class HeldWave : public Wave {
    QUIVER_COMPONENT(HeldWave)

public:
    void Clear() {
        SetAlreadyActivated();
        StartRoutine(NextWaveDelay(0.0f));
    }
};

// A level along +Z: the hero at the start point (z = 0), then "Fight" (z = 20) and "Last" (z = 40),
// each held until the test clears it. Fight's point faces +X. The ground is a 6 m wide strip, or
// one of the variants below.
class NavMeshPlayerTest : public ::testing::Test {
protected:
    enum class Ground {
        Strip,
        // The strip ends at z = 30; Fight (z = 38) and Last (z = 42) stand on an island beyond a gap.
        IslandAhead,
        // A 2 m wide lane, with Last at z = 32 behind a cover of Fight's at z = 24 that closes the
        // lane while it stands.
        LaneWithCover,
    };

    void Build(Ground ground) {
        engine::RegisterNavigationComponents();
        run.engine.Scenes().RegisterScene("level", [this, ground](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            scene.CreateGameObject("Navigation").AddComponent<engine::NavMeshSurface>();
            BuildGround(scene, ground);

            engine::GameObject& waves = scene.CreateGameObject("Waves");
            waves.AddComponent<WaveController>();
            StartWave& start = AddWave<StartWave>(scene, waves, "Start", {0, 0, 0}, {-90, 0, 0});
            Set(start, "_immediatelyStart", true);
            const float fightZ = ground == Ground::IslandAhead ? 38.0f : 20.0f;
            const float lastZ = ground == Ground::IslandAhead ? 42.0f : ground == Ground::LaneWithCover ? 32.0f : 40.0f;
            HeldWave& fight = AddWave<HeldWave>(scene, waves, "Fight", {0, 0, fightZ}, {0, 0, 90});
            AddWave<HeldWave>(scene, waves, "Last", {0, 0, lastZ}, {-90, 0, 0});
            if (ground == Ground::LaneWithCover) {
                Set(fight, "_cover", engine::Ref<Cover>(&AddCover(scene, {0, 0, 24})));
            }

            scene.CreateGameObject("Control").AddComponent<Control>();
            BuildHero(scene, scene.CreateGameObject("ControlSystem").AddComponent<ControlSystem>());
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
        hero = static_cast<NavMeshPlayer*>(Player::Instance());
        controller = WaveController::Instance();
        hero->OnStartMoving.Subscribe(nullptr, [this] { seen.push_back("start moving"); });
        hero->OnEndMoving.Subscribe(nullptr, [this] { seen.push_back("end moving"); });
    }

    static void BuildGround(engine::Scene& scene, Ground ground) {
        const auto floor = [&scene](const char* name, const glm::vec3& center, const glm::vec3& size) {
            engine::GameObject& object = scene.CreateGameObject(name);
            object.GetTransform().SetPosition(center - glm::vec3(0, 0.1f, 0));
            object.AddComponent<engine::NavMeshSource>().SetBox(glm::vec3(0.0f), {size.x, 0.2f, size.z});
        };
        switch (ground) {
        case Ground::Strip:
            floor("Floor", {0, 0, 25}, {6, 0, 60});
            break;
        case Ground::IslandAhead:
            floor("Floor", {0, 0, 12.5f}, {6, 0, 35});
            floor("Island", {0, 0, 40}, {6, 0, 8});
            break;
        case Ground::LaneWithCover:
            floor("Floor", {0, 0, 15}, {2, 0, 40});
            break;
        }
    }

    template <typename T>
    static T& AddWave(engine::Scene& scene, engine::GameObject& waves, const std::string& name, const glm::vec3& at,
                      const glm::vec3& pointEuler) {
        engine::GameObject& object = scene.CreateGameObject(name, &waves.GetTransform());
        T& wave = object.AddComponent<T>();
        engine::GameObject& point = scene.CreateGameObject("Point", &object.GetTransform());
        point.GetTransform().SetPosition(at);
        point.GetTransform().SetRotation(engine::Transform::FromEuler(pointEuler));
        Set(wave, "wavePoint", engine::Ref<WavePoint>(&point.AddComponent<WavePoint>()));
        return wave;
    }

    // A one-piece cover across the lane, with the obstacle that closes it while the cover stands.
    static Cover& AddCover(engine::Scene& scene, const glm::vec3& at) {
        engine::GameObject& object = scene.CreateGameObject("Cover");
        object.GetTransform().SetPosition(at);
        auto& obstacle = object.AddComponent<engine::NavMeshObstacle>();
        obstacle.SetSize({4, 2, 1});
        engine::GameObject& whole = scene.CreateGameObject("Whole", &object.GetTransform());
        engine::GameObject& broken = scene.CreateGameObject("Broken", &object.GetTransform());
        engine::GameObject& piece = scene.CreateGameObject("Piece", &broken.GetTransform());
        piece.AddComponent<engine::BoxCollider>();
        auto& body = piece.AddComponent<engine::Rigidbody>();
        body.SetIsKinematic(true);
        auto& mesh = piece.AddComponent<engine::MeshRenderer>();
        mesh.SetSharedMaterial(std::make_shared<engine::Material>());
        broken.SetActive(false);
        Cover& cover = object.AddComponent<Cover>();
        Set(cover, "_object", engine::Ref<engine::GameObject>(&whole));
        Set(cover, "_destroyedObject", engine::Ref<engine::GameObject>(&broken));
        Set(cover, "_parts", std::vector<CoverPart>{CoverPart{&body, &mesh, {0, 1, 1}, 10.0f}});
        Set(cover, "_obstacle", engine::Ref<engine::NavMeshObstacle>(&obstacle));
        return cover;
    }

    static void BuildHero(engine::Scene& scene, ControlSystem& control) {
        engine::GameObject& object = scene.CreateGameObject("Hero");
        engine::GameObject& body = scene.CreateGameObject("Body", &object.GetTransform());
        engine::GameObject& pivot = scene.CreateGameObject("Pivot", &object.GetTransform());
        Set(control, "holder", engine::Ref<engine::Transform>(&pivot.GetTransform()));
        auto& agent = object.AddComponent<engine::NavMeshAgent>();
        agent.SetRadius(0.4f);
        agent.SetUpdateRotation(false);
        NavMeshPlayer& walker = object.AddComponent<NavMeshPlayer>();
        Set(walker, "_playerBody", engine::Ref<engine::Transform>(&body.GetTransform()));
        PlayerShoot& shoot = object.AddComponent<PlayerShoot>();
        Set(shoot, "_controlSystem", engine::Ref<ControlSystem>(&control));
        Set(shoot, "_lookTransform", engine::Ref<engine::Transform>(&pivot.GetTransform()));
    }

    Wave& WaveNamed(const std::string& name) { return *run.engine.Scenes().FindGameObject("Waves/" + name)->GetComponent<Wave>(); }
    HeldWave& Held(const std::string& name) { return static_cast<HeldWave&>(WaveNamed(name)); }
    glm::vec3 PointOf(const std::string& name) { return WaveNamed(name).GetWavePoint()->GetTransform().Position(); }
    glm::vec3 Position() const { return hero->GetTransform().Position(); }
    float DistanceTo(const std::string& name) { return glm::distance(Position(), PointOf(name)); }

    void Frames(int frames) {
        for (; frames > 0; --frames) {
            run.engine.Tick();
        }
    }
    // Steps until `done` holds, for at most `seconds` of 60 Hz frames; false when it never did.
    template <typename Done>
    bool FramesUntil(Done done, double seconds) {
        for (int frame = static_cast<int>(seconds * 60.0); frame > 0; --frame) {
            run.engine.Tick();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    // Waits for the walk that starts now or is under way to end.
    bool Arrived(double seconds = 20.0) {
        return (hero->IsMoving() || FramesUntil([this] { return hero->IsMoving(); }, 1.0)) &&
               FramesUntil([this] { return !hero->IsMoving(); }, seconds);
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& line : run.Lines("Log")) {
            if (line.value("level", "") == "error") {
                errors.push_back(line.value("text", ""));
            }
        }
        return errors;
    }
    void FingerDown() {
        run.engine.Scenes().FindGameObject("ControlSystem")->GetComponent<ControlSystem>()->ToFightingStance.Raise();
    }

    game::test::TracedEngine run;
    engine::NavigationSystem navigation{run.engine};
    engine::PhysicsWorld physics{run.engine};
    NavMeshPlayer* hero = nullptr;
    WaveController* controller = nullptr;
    std::vector<std::string> seen;
};

TEST_F(NavMeshPlayerTest, TheWalkActivatesTheWaveOnTheWayAndEndsAtThePointTurningToItsFacing) {
    Build(Ground::Strip);
    ASSERT_TRUE(FramesUntil([this] { return hero->IsMoving(); }, 1.0));  // the start wave sent him on
    EXPECT_EQ(hero->CurrentWave(), &WaveNamed("Fight"));

    ASSERT_TRUE(FramesUntil([this] { return WaveNamed("Fight").State() == WaveState::Current; }, 20.0));
    EXPECT_TRUE(hero->IsMoving());  // activated while he still walks, once he is near
    EXPECT_LT(DistanceTo("Fight"), 7.0f);
    EXPECT_GT(DistanceTo("Fight"), 1.0f);

    ASSERT_TRUE(Arrived());
    EXPECT_LT(DistanceTo("Fight"), 0.2f);
    EXPECT_EQ(seen, (std::vector<std::string>{"start moving", "end moving"}));
    EXPECT_FALSE(hero->GetGameObject().GetComponent<engine::NavMeshAgent>()->Enabled());
    EXPECT_TRUE(hero->CanShoot());
    EXPECT_TRUE(hero->IsWavePointRotationRunning());
    Frames(240);
    // The point faces +X: the opposite of its up axis.
    EXPECT_LT(engine::rotation::Angle(hero->GetTransform().Rotation(), engine::rotation::LookRotation({1, 0, 0})), 3.0f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(NavMeshPlayerTest, WhileWalkingHitsAreLostAndTheFingerTakesNoStance) {
    Build(Ground::Strip);
    ASSERT_TRUE(FramesUntil([this] { return hero->IsMoving() && DistanceTo("Start") > 3.0f; }, 10.0));
    hero->Hit(2);
    FingerDown();
    Frames(30);
    EXPECT_EQ(hero->Health(), 5);
    EXPECT_FALSE(hero->ReadyToShoot());
    EXPECT_FALSE(hero->CanShoot());

    ASSERT_TRUE(Arrived());
    hero->Hit(2);
    Frames(30);
    EXPECT_EQ(hero->Health(), 3);  // at the point he can be hurt again
    FingerDown();
    Frames(30);
    EXPECT_TRUE(hero->ReadyToShoot());  // and take his stance
}

TEST_F(NavMeshPlayerTest, ADeadHeroDoesNotWalkOn) {
    Build(Ground::Strip);
    ASSERT_TRUE(Arrived());
    hero->Hit(5);
    Frames(30);
    ASSERT_TRUE(hero->IsDead());
    seen.clear();
    const glm::vec3 where = Position();
    Held("Fight").Clear();  // the controller still sends him on
    Frames(300);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(hero->IsMoving());
    EXPECT_LT(glm::distance(Position(), where), 0.01f);
    EXPECT_EQ(WaveNamed("Last").State(), WaveState::NotStarted);
}

TEST_F(NavMeshPlayerTest, AnUnreachablePointIsGivenUpOnTheHeroPutThereAndTheLevelGoesOn) {
    Build(Ground::IslandAhead);
    // He walks the partial path to the end of the strip, stands there, and is put on the island
    // a few seconds later.
    ASSERT_TRUE(Arrived(30.0));
    EXPECT_LT(DistanceTo("Fight"), 0.01f);
    EXPECT_EQ(WaveNamed("Fight").State(), WaveState::Current);
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot reach wave point \"Waves/Fight/Point\""), std::string::npos) << errors[0];
    EXPECT_TRUE(hero->CanTakeDamage());
    EXPECT_EQ(seen, (std::vector<std::string>{"start moving", "end moving"}));

    // From the island the next point is reachable: the next walk finds the mesh under him.
    Held("Fight").Clear();
    ASSERT_TRUE(FramesUntil([this] { return hero->IsMoving(); }, 1.0));
    ASSERT_TRUE(Arrived());
    EXPECT_LT(DistanceTo("Last"), 0.2f);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(NavMeshPlayerTest, TheWayPastACoverOpensWhenItIsDestroyed) {
    Build(Ground::LaneWithCover);
    ASSERT_TRUE(Arrived());
    ASSERT_TRUE(hero->InCover());
    hero->Hit(1);  // hiding: the one-piece cover takes it and breaks
    ASSERT_FALSE(hero->InCover());
    Held("Fight").Clear();
    ASSERT_TRUE(FramesUntil([this] { return hero->IsMoving(); }, 1.0));
    ASSERT_TRUE(Arrived());
    EXPECT_LT(DistanceTo("Last"), 0.2f);
    EXPECT_TRUE(Errors().empty());  // walked through, not given up on and put there
}

TEST_F(NavMeshPlayerTest, AWinDuringTheWalkStopsHimWhereHeIs) {
    Build(Ground::Strip);
    ASSERT_TRUE(FramesUntil([this] { return hero->IsMoving() && DistanceTo("Start") > 3.0f; }, 10.0));
    // Both waves ahead are killed from afar; the second clear wins the level.
    Held("Last").Clear();
    Held("Fight").Clear();
    Frames(2);
    ASSERT_TRUE(GameLoop::Instance()->IsWinGame());
    EXPECT_FALSE(hero->IsMoving());
    EXPECT_FALSE(hero->CanShoot());
    EXPECT_EQ(seen, (std::vector<std::string>{"start moving", "end moving"}));
    const glm::vec3 where = Position();
    Frames(300);
    EXPECT_LT(glm::distance(Position(), where), 0.3f);  // at most the agent's braking
    EXPECT_FALSE(hero->GetGameObject().GetComponent<engine::NavMeshAgent>()->Enabled());
}

// What the walk holds may be destroyed at any time; the walk reads it again after every wait.
struct Destruction {
    const char* destroyed;  // an object's path, or "agent" for the hero's navigation agent
    double afterSeconds;  // into the walk: turning back (0.1) or walking (3)
    bool walkEndsWithAnError;
};

class NavMeshPlayerDestroyedTest : public NavMeshPlayerTest, public ::testing::WithParamInterface<Destruction> {};

TEST_P(NavMeshPlayerDestroyedTest, MidWalkTheWalkEndsCleanly) {
    const Destruction& test = GetParam();
    Build(Ground::Strip);
    // Turned to aim, so that turning back takes a while.
    hero->PlayerBody()->SetRotation(engine::rotation::LookRotation({1, 0, 0}));
    ASSERT_TRUE(FramesUntil([this] { return hero->IsMoving(); }, 1.0));
    Frames(static_cast<int>(test.afterSeconds * 60.0));
    const std::string what = test.destroyed;
    if (what == "agent") {
        engine::Destroy(hero->GetGameObject().GetComponent<engine::NavMeshAgent>());
    } else {
        engine::Destroy(run.engine.Scenes().FindGameObject(what));
    }
    Frames(20 * 60);
    if (what == "Hero") {
        EXPECT_EQ(Player::Existing(), nullptr);
        return;
    }
    EXPECT_FALSE(hero->IsMoving());
    EXPECT_TRUE(hero->CanTakeDamage());
    EXPECT_EQ(WaveNamed("Fight").State(), WaveState::Current);
    EXPECT_EQ(Errors().size(), test.walkEndsWithAnError ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(NavMeshPlayer, NavMeshPlayerDestroyedTest,
                         ::testing::Values(Destruction{"Waves/Fight/Point", 0.1, true},
                                           Destruction{"Waves/Fight/Point", 3.0, true},
                                           Destruction{"Hero/Body", 0.1, false}, Destruction{"agent", 0.1, true},
                                           Destruction{"agent", 3.0, true}, Destruction{"Hero", 3.0, false}));

}  // namespace
