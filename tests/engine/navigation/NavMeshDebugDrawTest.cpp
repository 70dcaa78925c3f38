/*
 * Checks that a navigation step draws the mesh, the links and the agents' paths as debug lines,
 * and only while debug drawing is enabled. Lines are told apart by colour and counted from the
 * shared DebugDraw list.
 */
#include <gtest/gtest.h>

#include "engine/core/DebugDraw.h"
#include "engine/navigation/NavMeshDebugDraw.h"
#include "tests/engine/navigation/NavigationFixture.h"

namespace engine::test {
namespace {

class NavMeshDebugDrawTest : public NavigationFixture {
protected:
    // DebugDraw is static state that outlives the fixture. Resetting it in the destructor also
    // works when an ASSERT leaves the test early.
    ~NavMeshDebugDrawTest() override {
        DebugDraw::SetEnabled(false);
        DebugDraw::Clear();
    }

    static size_t CountLines(const Color& color) {
        size_t count = 0;
        for (const DebugDraw::Line& line : DebugDraw::Lines()) {
            count += line.color == color ? 1 : 0;
        }
        return count;
    }
};

TEST_F(NavMeshDebugDrawTest, DrawsMeshLinksAndPathsOnlyWhileEnabled) {
    AddSurface();
    AddFloor("West", {-6, 0, 0}, 9, 10);
    AddFloor("East", {6, 0, 0}, 9, 10);
    AddLink("Jump", {-1.7f, 0, 0}, {1.7f, 0, 0}, NavArea::JUMP);
    NavMeshAgent& agent = AddAgent("Agent", {-8, 0, 0});
    // The target is on the agent's own floor, which gives it a path to draw without using the
    // link.
    ASSERT_TRUE(agent.SetDestination({-3, 0, 4}));

    DebugDraw::Clear();
    navigation.NavigationStep();
    EXPECT_TRUE(DebugDraw::Lines().empty());

    DebugDraw::SetEnabled(true);
    navigation.NavigationStep();
    // Two four-sided floors have eight outer edges between them, so the mesh needs more lines than
    // that.
    EXPECT_GT(CountLines(NavMeshDebugDraw::MESH_COLOR), 8u);
    // A bar between the ends and a post at each.
    EXPECT_EQ(CountLines(NavMeshDebugDraw::LINK_COLOR), 3u);
    // A path of n corners is drawn as n - 1 segments: three corners make two lines.
    EXPECT_EQ(CountLines(NavMeshDebugDraw::PATH_COLOR), agent.Path().Corners().size() - 1);
    // The three colours add up to the whole list, so nothing is drawn in another colour.
    EXPECT_EQ(DebugDraw::Lines().size(), CountLines(NavMeshDebugDraw::MESH_COLOR) + 3 +
                                             CountLines(NavMeshDebugDraw::PATH_COLOR));
}

}  // namespace
}  // namespace engine::test
