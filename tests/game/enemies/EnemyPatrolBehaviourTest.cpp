#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/RegisterNavigationComponents.h"
#include "game/enemies/EnemyPatrolBehaviour.h"
#include "game/enemies/PatrolPath.h"
#include "game/enemies/Point.h"
#include "game/player/Player.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

struct PointSetup {
    glm::vec3 position;
    float stayTime = 0.0f;
    bool lookAtPlayer = false;
};

// A flat roof 3 m above the ground (x -10..10, z -10..20) with a walker on it at the origin, his
// patrol path of the given points, and the hero standing on the ground below, 8 m off along +X.
class EnemyPatrolBehaviourTest : public ::testing::Test {
protected:
    static constexpr float ROOF = 3.0f;

    void Build(std::vector<PointSetup> points) {
        engine::RegisterNavigationComponents();
        run.engine.Scenes().RegisterScene("level", [points](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("Navigation").AddComponent<engine::NavMeshSurface>();
            engine::GameObject& roof = scene.CreateGameObject("Roof");
            roof.GetTransform().SetPosition({0, ROOF - 0.1f, 5});
            roof.AddComponent<engine::NavMeshSource>().SetBox(glm::vec3(0.0f), {20, 0.2f, 30});

            engine::GameObject& hero = scene.CreateGameObject("Hero");
            hero.GetTransform().SetPosition({8, 0, 0});
            hero.AddComponent<Player>();

            engine::GameObject& pathObject = scene.CreateGameObject("Path");
            Set(pathObject.AddComponent<PatrolPath>(), "_loop", true);
            for (size_t i = 0; i < points.size(); ++i) {
                engine::GameObject& point = scene.CreateGameObject("P" + std::to_string(i), &pathObject.GetTransform());
                point.GetTransform().SetPosition(points[i].position + glm::vec3(0, ROOF, 0));
                Point& stop = point.AddComponent<Point>();
                Set(stop, "stayTime", points[i].stayTime);
                Set(stop, "lookAtPlayer", points[i].lookAtPlayer);
            }

            engine::GameObject& walker = scene.CreateGameObject("Walker");
            walker.GetTransform().SetPosition({0, ROOF, 0});
            auto& agent = walker.AddComponent<engine::NavMeshAgent>();
            agent.SetRadius(0.35f);
            agent.SetSpeed(3.0f);
            agent.SetUpdateRotation(false);
            auto controller = std::make_shared<engine::AnimatorController>("Soldier");
            controller->AddInteger("Movement");
            controller->AddState(controller->AddLayer("Base"), "Stand", nullptr);
            walker.AddComponent<engine::Animator>().SetController(controller);
            Set(walker.AddComponent<EnemyPatrolBehaviour>(), "_patrolPath",
                engine::Ref<PatrolPath>(pathObject.GetComponent<PatrolPath>()));
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
        walker = run.engine.Scenes().FindGameObject("Walker");
        Patrol().StartPatrol();
    }

    EnemyPatrolBehaviour& Patrol() { return *walker->GetComponent<EnemyPatrolBehaviour>(); }
    engine::NavMeshAgent& Agent() { return *walker->GetComponent<engine::NavMeshAgent>(); }
    PatrolPath& Path() { return *Patrol().GetPatrolPath(); }
    int Movement() { return walker->GetComponent<engine::Animator>()->GetInteger("Movement"); }
    glm::vec3 Forward() const { return walker->GetTransform().Forward(); }
    engine::Transform& Hero() { return run.engine.Scenes().FindGameObject("Hero")->GetTransform(); }
    size_t Arrivals() const { return run.Lines("EnemyPatrolBehaviour").size(); }

    void Frames(int frames) {
        for (; frames > 0; --frames) {
            run.engine.Tick();
        }
    }
    // Steps until the walker has arrived `count` times in all; false when he has not in 10 s.
    bool UntilArrivals(size_t count) {
        for (int frame = 0; frame < 600 && Arrivals() < count; ++frame) {
            run.engine.Tick();
        }
        return Arrivals() >= count;
    }

    game::test::TracedEngine run;
    engine::NavigationSystem navigation{run.engine};
    engine::GameObject* walker = nullptr;
};

// A point with no stay time is passed in the frame of the arrival: the walker never stops.
TEST_F(EnemyPatrolBehaviourTest, APointWithoutStayIsPassedInTheFrameOfArrival) {
    Build({{{0, 0, 4}}, {{0, 0, 12}, 5.0f}});
    bool stopped = false;
    while (Arrivals() == 0 && run.engine.GetTime().FrameCount() < 600) {
        run.engine.Tick();
        stopped = stopped || !Agent().Enabled() || Movement() != 1;
    }
    ASSERT_EQ(Arrivals(), 1u);
    EXPECT_EQ(run.Lines("EnemyPatrolBehaviour")[0].value("point", -1), 0);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(Path().DestPoint(), 1);
    EXPECT_TRUE(Agent().Enabled());
    EXPECT_EQ(Movement(), 1);
    EXPECT_NEAR(Agent().Destination().z, 12.0f, 0.01f);
}

// Standing at a point with a look, the walker turns level toward where the hero stood as the stay
// began, though the roof puts him 3 m above the hero; a hero who moves meanwhile is not followed.
// The stay over, he walks on.
TEST_F(EnemyPatrolBehaviourTest, TheStandingTurnTakesALevelDirectionOnce) {
    Build({{{0, 0, 2}, 2.0f, true}, {{0, 0, 10}}});
    ASSERT_TRUE(UntilArrivals(1));
    EXPECT_FALSE(Agent().Enabled());
    EXPECT_EQ(Movement(), 0);
    EXPECT_TRUE(Patrol().IsLooking());
    const glm::vec3 toHero = glm::normalize(glm::vec3(8, 0, -2));
    Hero().SetPosition({-8, 0, 0});  // he moves to the other side
    Frames(90);
    EXPECT_NEAR(Forward().y, 0.0f, 1e-3f);
    EXPECT_GT(glm::dot(Forward(), toHero), 0.95f);
    Frames(40);  // the stay is over
    EXPECT_FALSE(Patrol().IsLooking());
    EXPECT_TRUE(Agent().Enabled());
    EXPECT_EQ(Movement(), 1);
    EXPECT_EQ(Path().DestPoint(), 1);
}

// The fight may start during a stay: the patrol ends with its turn, and the agent stays off for the
// enemy's run to take over, however long after the stay would have ended.
TEST_F(EnemyPatrolBehaviourTest, EndingThePatrolDuringAStayStopsTheTurnAndLeavesTheAgentOff) {
    Build({{{0, 0, 2}, 1.0f, true}, {{0, 0, 10}}});
    ASSERT_TRUE(UntilArrivals(1));
    Frames(10);
    Patrol().EndPatrol();
    EXPECT_FALSE(Patrol().IsPatrolling());
    EXPECT_FALSE(Patrol().IsLooking());
    const glm::quat facing = walker->GetTransform().Rotation();
    Frames(180);
    EXPECT_LT(engine::rotation::Angle(walker->GetTransform().Rotation(), facing), 0.01f);
    EXPECT_FALSE(Agent().Enabled());
    EXPECT_EQ(Path().DestPoint(), 0);
    EXPECT_EQ(Arrivals(), 2u);  // the arrival and the end of the patrol
    EXPECT_EQ(run.Lines("EnemyPatrolBehaviour").back().value("event", ""), "EndPatrol");
}

}  // namespace
