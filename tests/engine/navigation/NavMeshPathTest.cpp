/*
 * Queries paths and positions on small meshes and checks status, corners and length around walls,
 * gaps, links and obstacles. Every test adds a surface first, then floors and whatever blocks or
 * joins them, and asks the navigation system directly. Obstacle tests run a frame after each
 * change before they query; the others query at once, so a query must work on objects that were
 * only just added.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/engine/navigation/NavigationFixture.h"

namespace engine::test {
namespace {

class NavMeshPathTest : public NavigationFixture {};

// The farthest any corner strays from the line z = 0. Paths here that start and end on that line
// use it to show how far a detour goes; a path without corners gives 0.
float MaxAbsZ(const NavMeshPath& path) {
    float result = 0.0f;
    for (const glm::vec3& corner : path.Corners()) {
        result = std::max(result, std::abs(corner.z));
    }
    return result;
}

TEST_F(NavMeshPathTest, PathGoesAroundAWallAndIsComplete) {
    AddSurface();
    AddFloor("Floor", {0, 0, 0}, 20, 20);
    // The wall covers z from -6 to 6 and stands from y = 0 to 2, leaving 4 m of floor beyond each
    // end.
    AddBlock(ActiveScene(), "Wall", {0, 1, 0}, {1, 2, 12});

    NavMeshPath path;
    ASSERT_TRUE(navigation.CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    // The start, at least one bend at the wall and the end.
    ASSERT_GE(path.Corners().size(), 3u);
    EXPECT_NEAR(path.Corners().front().x, -5.0f, 0.1f);
    EXPECT_NEAR(path.Corners().back().x, 5.0f, 0.1f);
    // Around an end of the wall, kept an agent radius away from it.
    EXPECT_GT(MaxAbsZ(path), 6.0f);
    // Straight lines from (-5, 0) to the wall's end at z = 6 and on to (5, 0) measure 2 * 7.81 =
    // 15.62, so the path must be longer than 15.12.
    EXPECT_GT(path.Length(), 2.0f * std::hypot(5.0f, 6.0f) - 0.5f);
    EXPECT_FLOAT_EQ(path.Length(), CornerSum(path.Corners()));
}

TEST_F(NavMeshPathTest, StatusDependsOnWhetherTheTargetCanBeReached) {
    AddSurface();
    AddFloor("West", {-6, 0, 0}, 9, 10);  // x from -10.5 to -1.5
    AddFloor("East", {6, 0, 0}, 9, 10);   // x from 1.5 to 10.5
    struct Case {
        glm::vec3 target;
        bool found;
        NavMeshPathStatus status;
    };
    const Case cases[] = {
        {{-3, 0, 2}, true, NavMeshPathStatus::PathComplete},  // same floor
        {{5, 0, 0}, true, NavMeshPathStatus::PathPartial},    // across the gap
        {{0, -80, 0}, false, NavMeshPathStatus::PathInvalid}, // nowhere near the mesh
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "target " << test.target.x << "," << test.target.y << "," << test.target.z);
        NavMeshPath path;
        // Only the target far from the mesh counts as not found; the partial path across the gap
        // still returns true.
        EXPECT_EQ(navigation.CalculatePath({-8, 0, 0}, test.target, path), test.found);
        EXPECT_EQ(path.Status(), test.status);
        if (test.status == NavMeshPathStatus::PathPartial) {
            // Ends at the near edge of the west floor, as close as it gets.
            EXPECT_LT(path.Corners().back().x, -1.5f);
            // The floor ends at x = -1.5 and the mesh stops about an agent radius of 0.4 short of
            // it, near -1.9, well inside the accepted range.
            EXPECT_GT(path.Corners().back().x, -2.5f);
        }
        if (!test.found) {
            EXPECT_TRUE(path.Corners().empty());
        }
    }
}

TEST_F(NavMeshPathTest, JumpLinkJoinsTheFloorsAndShowsInThePath) {
    AddSurface();
    AddFloor("West", {-6, 0, 0}, 9, 10);
    AddFloor("East", {6, 0, 0}, 9, 10);
    AddLink("Jump", {-1.7f, 0, 0}, {1.7f, 0, 0}, NavArea::JUMP);

    NavMeshPath path;
    // Both ends lie at z = 1 while the link is at z = 0, so the path has to bend to reach the
    // link.
    ASSERT_TRUE(navigation.CalculatePath({-8, 0, 1}, {8, 0, 1}, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    const auto& corners = path.Corners();
    // Finds the corner where the path enters the link. The corner right after it must be near the
    // far end, as a link is crossed in a single segment.
    const auto start = std::find_if(corners.begin(), corners.end(),
                                    [](const glm::vec3& corner) { return glm::distance(corner, {-1.7f, 0, 0}) < 1.0f; });
    ASSERT_NE(start, corners.end());
    // Guards the dereference below in case the path ends at the link's start.
    ASSERT_NE(start + 1, corners.end());
    EXPECT_LT(glm::distance(*(start + 1), {1.7f, 0, 0}), 1.0f);
}

TEST_F(NavMeshPathTest, LinksSwitchedAfterTheBuildJoinAndPartTheFloors) {
    AddSurface();
    AddFloor("West", {-6, 0, 0}, 9, 10);
    AddFloor("East", {6, 0, 0}, 9, 10);
    NavMeshPath path;
    ASSERT_TRUE(navigation.CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
    // Querying before the link exists makes sure the mesh is already built, so the link has to
    // take effect on a finished mesh.
    ASSERT_EQ(path.Status(), NavMeshPathStatus::PathPartial);

    OffMeshLink& link = AddLink("Jump", {-1.7f, 0, 3}, {1.7f, 0, 3}, NavArea::JUMP);
    ASSERT_TRUE(navigation.CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);

    link.SetActivated(false);
    ASSERT_TRUE(navigation.CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);

    // Activated again first, so that only the inactive object can be what parts the floors.
    link.SetActivated(true);
    link.GetGameObject().SetActive(false);
    ASSERT_TRUE(navigation.CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
}

TEST_F(NavMeshPathTest, ObstacleReroutesWhileEnabledAndRestoresWhenDisabled) {
    AddSurface();
    AddFloor("Floor", {0, 0, 0}, 20, 20);
    AddBlock(ActiveScene(), "Wall South", {0, 1, -4.5f}, {1, 2, 7});  // z from -8 to -1
    AddBlock(ActiveScene(), "Wall North", {0, 1, 4.5f}, {1, 2, 7});   // z from 1 to 8
    // The walls leave a gap from z = -1 to 1, still 1.2 m wide after an agent radius of 0.4 on
    // each side. The door's 2.5 m depth covers -1.25 to 1.25 and overlaps both walls, so no strip
    // stays open.
    GameObject& door = ActiveScene().CreateGameObject("Door");
    door.GetTransform().SetPosition({0, 1, 0});
    NavMeshObstacle& obstacle = door.AddComponent<NavMeshObstacle>();
    obstacle.SetSize({1, 2, 2.5f});
    obstacle.SetEnabled(false);
    Step();

    NavMeshPath path;
    ASSERT_TRUE(navigation.CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
    const float throughTheGap = path.Length();
    EXPECT_NEAR(throughTheGap, 10.0f, 0.2f);

    obstacle.SetEnabled(true);
    Step();
    ASSERT_TRUE(navigation.CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    // The walls reach z = -8 and 8, so the detour must bend beyond that. It measures at least 2 *
    // 9.43 = 18.87 against 10 through the gap.
    EXPECT_GT(MaxAbsZ(path), 8.0f);
    EXPECT_GT(path.Length(), throughTheGap + 5.0f);

    obstacle.SetEnabled(false);
    Step();
    ASSERT_TRUE(navigation.CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
    // The same length as before shows that the carved area is given back completely.
    EXPECT_NEAR(path.Length(), throughTheGap, 0.01f);
}

TEST_F(NavMeshPathTest, ObstaclesCarveTheirShapeAsTheObjectIsTurned) {
    AddSurface();
    AddFloor("Floor", {0, 0, 0}, 20, 20);
    GameObject& object = ActiveScene().CreateGameObject("Beam");
    object.GetTransform().SetPosition({0, 1, 0});
    NavMeshObstacle& obstacle = object.AddComponent<NavMeshObstacle>();
    obstacle.SetSize({6, 2, 0.6f});
    struct Case {
        const char* name;
        NavMeshObstacleShape shape;
        float yaw;
        glm::vec3 blocked;
        glm::vec3 open;
    };
    // Turning by +45 degrees takes the object's +x axis towards -z.
    const Case cases[] = {
        {"box along x", NavMeshObstacleShape::Box, 0.0f, {2.5f, 0, 0}, {0, 0, 2.5f}},
        {"box turned +45", NavMeshObstacleShape::Box, 45.0f, {2, 0, -2}, {2, 0, 2}},
        {"box turned -45", NavMeshObstacleShape::Box, -45.0f, {2, 0, 2}, {2, 0, -2}},
        {"capsule", NavMeshObstacleShape::Capsule, 0.0f, {0.8f, 0, 0.8f}, {2.5f, 0, 0}},
    };
    glm::vec3 hit;
    // The capsule case depends on this radius: its blocked point is 1.13 from the centre, inside
    // 1.5, and its open point is 2.5 away, outside.
    obstacle.SetRadius(1.5f);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        obstacle.SetShape(test.shape);
        // The box reaches 3 m along its own x axis. Turned by +45, its tip moves to about (2.12,
        // -2.12) in x and z, so (2, -2) is covered while (2, 2) lies square to the beam.
        object.GetTransform().SetEulerAngles({0, test.yaw, 0});
        Step();
        // With a search radius of 0.3, a miss means that there is no mesh near the point, not
        // merely that the point is off it.
        EXPECT_FALSE(navigation.SamplePosition(test.blocked, 0.3f, hit));
        EXPECT_TRUE(navigation.SamplePosition(test.open, 0.3f, hit));
    }
}

}  // namespace
}  // namespace engine::test
