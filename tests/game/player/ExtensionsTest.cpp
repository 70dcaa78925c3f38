#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/RegisterNavigationComponents.h"
#include "game/player/Extensions.h"
#include "tests/game/GameTestSupport.h"

namespace {

// An L of floor: along +X at z <= 0, then along +Z at x >= 3 (about, after the agents' margin), so
// that a path from (0, 0, 0) to (3, 0, 4) turns at (3, 0, 0): 7 m along the corners, 5 straight.
TEST(Extensions, PathRemainingDistanceIsMinusOneWhilePendingThenTheLengthAlongTheCorners) {
    game::test::TracedEngine run;
    engine::NavigationSystem navigation{run.engine};
    engine::RegisterNavigationComponents();
    run.engine.Scenes().RegisterScene("level", [](engine::Scene& scene, std::string&) {
        engine::NavMeshSettings settings;
        settings.agentRadius = 0.2f;
        scene.CreateGameObject("Navigation").AddComponent<engine::NavMeshSurface>().SetSettings(settings);
        const auto floor = [&scene](const char* name, glm::vec2 min, glm::vec2 max) {
            engine::GameObject& object = scene.CreateGameObject(name);
            object.GetTransform().SetPosition({(min.x + max.x) / 2, -0.1f, (min.y + max.y) / 2});
            object.AddComponent<engine::NavMeshSource>().SetBox(glm::vec3(0.0f), {max.x - min.x, 0.2f, max.y - min.y});
        };
        floor("Along X", {-1.2f, -1.2f}, {4.2f, 0.2f});
        floor("Along Z", {2.8f, -1.2f}, {4.2f, 5.2f});
        scene.CreateGameObject("Walker").AddComponent<engine::NavMeshAgent>().SetRadius(0.2f);
        return true;
    });
    run.engine.Scenes().LoadScene("level");
    run.engine.Tick();
    engine::NavMeshAgent& agent = *run.engine.Scenes().FindGameObject("Walker")->GetComponent<engine::NavMeshAgent>();
    ASSERT_TRUE(agent.SetDestination({3, 0, 4}));
    EXPECT_TRUE(agent.PathPending());
    EXPECT_EQ(Extensions::GetPathRemainingDistance(agent), -1.0f);
    run.engine.Tick();
    ASSERT_FALSE(agent.PathPending());
    ASSERT_GE(agent.Path().Corners().size(), 3u);  // the margin bevels the turn
    EXPECT_NEAR(Extensions::GetPathRemainingDistance(agent), 7.0f, 0.2f);
    EXPECT_NEAR(Extensions::GetPathRemainingDistance(agent, {3, 0, 4}), 5.0f, 0.2f);
    // A new destination: the old path is still there, but no longer the one being walked.
    ASSERT_TRUE(agent.SetDestination({-1, 0, -0.5f}));
    ASSERT_TRUE(agent.PathPending());
    EXPECT_FALSE(agent.Path().Corners().empty());
    EXPECT_EQ(Extensions::GetPathRemainingDistance(agent), -1.0f);
}

}  // namespace
