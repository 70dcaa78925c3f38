#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/enemies/PatrolPath.h"
#include "game/enemies/Point.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// The points a path hands out, by name, starting from point 0.
std::vector<std::string> Walk(bool loop, int points, int steps) {
    game::test::TracedEngine run;
    run.engine.Scenes().RegisterScene("level", [loop, points](engine::Scene& scene, std::string&) {
        engine::GameObject& object = scene.CreateGameObject("Path");
        Set(object.AddComponent<PatrolPath>(), "_loop", loop);
        for (int i = 0; i < points; ++i) {
            // Nested, to show that points below points count, in hierarchy order.
            engine::Transform* parent = i == 2 ? &object.GetTransform().GetChild(1) : &object.GetTransform();
            scene.CreateGameObject("P" + std::to_string(i), parent).AddComponent<Point>();
        }
        return true;
    });
    run.engine.Scenes().LoadScene("level");
    run.engine.Tick();
    PatrolPath& path = *run.engine.Scenes().FindGameObject("Path")->GetComponent<PatrolPath>();
    std::vector<std::string> order{path.FirstPatrolPoint() != nullptr ? path.FirstPatrolPoint()->GetGameObject().Name() : "-"};
    for (int step = 0; step < steps; ++step) {
        const engine::Transform* next = path.GetNextPatrolPoint();
        order.push_back(next != nullptr ? next->GetGameObject().Name() : "-");
    }
    return order;
}

TEST(PatrolPath, LoopsOrGoesBackAndForth) {
    using Order = std::vector<std::string>;
    EXPECT_EQ(Walk(true, 3, 6), (Order{"P0", "P1", "P2", "P0", "P1", "P2", "P0"}));
    EXPECT_EQ(Walk(false, 3, 6), (Order{"P0", "P1", "P2", "P1", "P0", "P1", "P2"}));
    EXPECT_EQ(Walk(false, 2, 3), (Order{"P0", "P1", "P0", "P1"}));
    // One point back and forth: the enemy stays at it instead of stepping off the path.
    EXPECT_EQ(Walk(false, 1, 3), (Order{"P0", "P0", "P0", "P0"}));
    EXPECT_EQ(Walk(true, 0, 1), (Order{"-", "-"}));
}

}  // namespace
