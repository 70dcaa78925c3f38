/*
 * Runs NavMeshAgents on small floors built by NavigationFixture and checks how they plan, walk,
 * stop, cross links and avoid each other. A test adds a surface and floors, then its agents, gives
 * destinations and advances the simulation with Step or StepUntil. A destination is only planned
 * during a step, so path queries come after one, whereas SetPath takes effect at once. StepUntil's
 * result is tested to be above 0 to tell that its condition was met within the frame limit.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/engine/navigation/NavigationFixture.h"

namespace engine::test {
namespace {

class NavMeshAgentTest : public NavigationFixture {
protected:
    // Two floors with a 3 m gap between x = -1.5 and x = 1.5, and a jump link over it.
    OffMeshLink& GapWithLink() {
        AddSurface();
        // Centred at x = -6 and 9 m wide, this floor ends at x = -1.5; its twin starts at 1.5. The
        // link's ends lie 0.2 m inside those edges.
        AddFloor("West", {-6, 0, 0}, 9, 10);
        AddFloor("East", {6, 0, 0}, 9, 10);
        return AddLink("Jump", {-1.7f, 0, 0}, {1.7f, 0, 0}, NavArea::JUMP);
    }

    // Distance on the ground plane. Height is left out so that a small offset between mesh and
    // floor does not count as an error.
    static float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

    static float HorizontalSpeed(const NavMeshAgent& agent) {
        const glm::vec3 velocity = agent.Velocity();
        return std::hypot(velocity.x, velocity.z);
    }
};

// A destination waits for the navigation step; a path worked out and assigned is the agent's at once.
TEST_F(NavMeshAgentTest, DestinationStaysPendingUntilTheNavigationStepAnAssignedPathDoesNot) {
    AddSurface();
    AddFloor("Floor", {0, 0, 0}, 20, 20);
    NavMeshAgent& agent = AddAgent("Agent", {-5, 0, 0});

    ASSERT_TRUE(agent.SetDestination({5, 0, 3}));
    EXPECT_TRUE(agent.PathPending());
    EXPECT_FALSE(agent.HasPath());
    Step();
    EXPECT_FALSE(agent.PathPending());
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_LT(Flat(agent.Path().Corners().back(), {5, 0, 3}), 0.05f);

    // The same agent now gets a path by hand. It must replace the old one without a step, and the
    // next step must not bring the old destination back.
    NavMeshPath path;
    ASSERT_TRUE(agent.CalculatePath({0, 0, -6}, path));
    EXPECT_TRUE(agent.HasPath());  // Calculating alone changes nothing.
    EXPECT_LT(Flat(agent.Path().Corners().back(), {5, 0, 3}), 0.05f);
    ASSERT_TRUE(agent.SetPath(path));
    EXPECT_FALSE(agent.PathPending());
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_LT(Flat(agent.Path().Corners().back(), {0, 0, -6}), 0.05f);
    Step();
    EXPECT_FALSE(agent.PathPending());
    EXPECT_LT(Flat(agent.Path().Corners().back(), {0, 0, -6}), 0.05f);

    // A path that was never calculated is refused.
    NavMeshPath invalid;
    EXPECT_FALSE(agent.SetPath(invalid));
}

TEST_F(NavMeshAgentTest, PathRecomputedAndAssignedEveryFrameIsNeverLeftPending) {
    AddSurface();
    AddFloor("Floor", {0, 0, 0}, 20, 20);
    // The wall crosses the straight line to the goal, so the path has to bend and its corners
    // change as the agent walks.
    AddBlock(ActiveScene(), "Wall", {0, 1, 0}, {1, 2, 12});
    NavMeshAgent& agent = AddAgent("Hero", {-5, 0, 0});
    NavMeshPath path;
    int pendingAfterStep = 0;
    const int frames = StepUntil(
        [&] {
            // Read before SetPath below, which clears the pending state itself. Counted after it,
            // a path left pending by the step would go unnoticed.
            pendingAfterStep += agent.PathPending() ? 1 : 0;
            if (!agent.CalculatePath({5, 0, 0}, path) || !agent.SetPath(path)) {
                // An ASSERT cannot be used here: it returns nothing, and this lambda must return a
                // bool.
                ADD_FAILURE() << "no path";
            }
            return agent.HasPath() && agent.RemainingDistance() < 0.1f;
        },
        900);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(pendingAfterStep, 0);
}

TEST_F(NavMeshAgentTest, ArrivesWithinItsStoppingDistanceAndStays) {
    AddSurface();
    AddFloor("Floor", {0, 0, 0}, 20, 20);
    for (const float stopping : {0.0f, 1.5f}) {
        SCOPED_TRACE(testing::Message() << "stopping distance " << stopping);
        NavMeshAgent& agent = AddAgent("Agent", {-6, 0, 2});
        agent.SetStoppingDistance(stopping);
        const glm::vec3 destination{6, 0, 2};
        ASSERT_TRUE(agent.SetDestination(destination));
        const int frames = StepUntil(
            [&] { return agent.RemainingDistance() <= stopping + 0.06f && HorizontalSpeed(agent) < 0.05f; }, 900);
        ASSERT_GT(frames, 0);
        const glm::vec3 arrived = agent.GetTransform().Position();
        EXPECT_LE(Flat(arrived, destination), stopping + 0.1f);
        EXPECT_GE(Flat(arrived, destination), stopping - 0.2f);
        Step(60);
        EXPECT_LT(glm::distance(agent.GetTransform().Position(), arrived), 0.01f);
        // Takes this agent out of the way, since the next one starts at the same place and heads
        // for the same goal.
        agent.GetGameObject().SetActive(false);
    }
}

TEST_F(NavMeshAgentTest, StoppedAgentStandsOnItsPathUntilReleased) {
    AddSurface();
    AddFloor("Floor", {0, 0, 0}, 20, 20);
    NavMeshAgent& agent = AddAgent("Agent", {-6, 0, 0});
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    Step(30);
    agent.SetIsStopped(true);
    // Gives the agent time to brake before its position is taken; from then on it must not move at
    // all.
    Step(60);
    EXPECT_LT(HorizontalSpeed(agent), 0.01f);
    const glm::vec3 held = agent.GetTransform().Position();
    Step(30);
    EXPECT_EQ(agent.GetTransform().Position(), held);
    EXPECT_TRUE(agent.HasPath());
    // Stopping keeps the path and the distance still to go, so releasing the agent needs no new
    // destination.
    EXPECT_GT(agent.RemainingDistance(), 5.0f);

    agent.SetIsStopped(false);
    Step(30);
    EXPECT_GT(agent.GetTransform().Position().x, held.x + 1.0f);

    agent.ResetPath();
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PathInvalid);
    // Without a path the distance reads 0, so a caller testing for arrival must also ask HasPath.
    EXPECT_FLOAT_EQ(agent.RemainingDistance(), 0.0f);
}

// The straight line is 10 m, but the wall reaches 6 m to either side. Even passing its tip at (0,
// 6) takes 2 * sqrt(25 + 36), about 15.6 m, so a result near 10 would mean the corners were
// ignored.
TEST_F(NavMeshAgentTest, RemainingDistanceIsTheSumOfTheCornerDistancesFromTheAgent) {
    AddSurface();
    AddFloor("Floor", {0, 0, 0}, 20, 20);
    AddBlock(ActiveScene(), "Wall", {0, 1, 0}, {1, 2, 12});
    NavMeshAgent& agent = AddAgent("Agent", {-5, 0, 0});
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    Step();

    const auto& corners = agent.Path().Corners();
    ASSERT_GE(corners.size(), 3u);
    // The first corner is the agent's own position, which makes corners[1] the one it steers for.
    EXPECT_LT(glm::distance(corners.front(), agent.NextPosition()), 1e-4f);
    EXPECT_FLOAT_EQ(agent.RemainingDistance(), CornerSum(corners));
    EXPECT_GT(agent.RemainingDistance(), 10.5f);
    EXPECT_LT(Flat(agent.SteeringTarget(), corners[1]), 0.3f);

    const float before = agent.RemainingDistance();
    const glm::vec3 from = agent.GetTransform().Position();
    Step(20);
    // A straight-line measure, valid because 20 frames do not take the agent past the first bend,
    // over 7 m away.
    const float walked = glm::distance(from, agent.GetTransform().Position());
    EXPECT_GT(walked, 0.5f);
    EXPECT_NEAR(agent.RemainingDistance(), before - walked, 0.1f);
    // Must still hold after walking, so the corner list has to follow the agent and not keep its
    // old start.
    EXPECT_FLOAT_EQ(agent.RemainingDistance(), CornerSum(agent.Path().Corners()));
}

// With automatic traversal off, the agent stops at the link and leaves the crossing to the game,
// which ends it with CompleteOffMeshLink.
TEST_F(NavMeshAgentTest, WithoutAutomaticTraversalWaitsOnTheLinkUntilToldItIsDone) {
    OffMeshLink& link = GapWithLink();
    NavMeshAgent& agent = AddAgent("Hero", {-8, 0, 0});
    agent.SetAutoTraverseOffMeshLink(false);
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));

    ASSERT_GT(StepUntil([&] { return agent.IsOnOffMeshLink(); }, 600), 0);
    const OffMeshLinkData& data = agent.CurrentOffMeshLinkData();
    EXPECT_TRUE(data.valid);
    EXPECT_EQ(data.area, NavArea::JUMP);
    EXPECT_EQ(data.owner.Get(), &link);
    EXPECT_LT(glm::distance(data.startPosition, {-1.7f, 0, 0}), 0.3f);
    EXPECT_LT(glm::distance(data.endPosition, {1.7f, 0, 0}), 0.3f);
    EXPECT_LT(glm::distance(agent.GetTransform().Position(), data.startPosition), 1e-3f);

    // The game moves the hero through the air meanwhile; the agent waits at the start.
    const glm::vec3 end = data.endPosition;
    agent.GetTransform().SetPosition({0, 2, 0});
    // In these 90 frames the agent must neither pull the hero back to the link's start nor plan
    // again.
    Step(90);
    EXPECT_TRUE(agent.IsOnOffMeshLink());
    EXPECT_EQ(agent.GetTransform().Position(), glm::vec3(0, 2, 0));
    EXPECT_FALSE(agent.PathPending());

    // Puts the agent at the link's far end, wherever the game left the transform. The end position
    // was copied beforehand because the link data is no longer valid after this call.
    agent.CompleteOffMeshLink();
    EXPECT_FALSE(agent.IsOnOffMeshLink());
    EXPECT_FALSE(agent.CurrentOffMeshLinkData().valid);
    EXPECT_LT(glm::distance(agent.GetTransform().Position(), end), 1e-3f);
    ASSERT_GT(StepUntil([&] { return glm::distance(agent.GetTransform().Position(), {8, 0, 0}) < 0.2f; }, 600), 0);
    EXPECT_FALSE(agent.IsOnOffMeshLink());
}

// The link is declared from west to east and walked from east to west, so start and end must come
// out swapped, with the start at positive x.
TEST_F(NavMeshAgentTest, LinkDataFollowsTheDirectionOfTravel) {
    GapWithLink();
    NavMeshAgent& agent = AddAgent("Hero", {8, 0, 0});
    agent.SetAutoTraverseOffMeshLink(false);
    ASSERT_TRUE(agent.SetDestination({-8, 0, 0}));
    ASSERT_GT(StepUntil([&] { return agent.IsOnOffMeshLink(); }, 600), 0);
    EXPECT_GT(agent.CurrentOffMeshLinkData().startPosition.x, 1.0f);
    EXPECT_LT(agent.CurrentOffMeshLinkData().endPosition.x, -1.0f);
    // The path goes on from the far end of the link.
    EXPECT_LT(Flat(agent.Path().Corners()[1], agent.CurrentOffMeshLinkData().endPosition), 0.3f);
}

TEST_F(NavMeshAgentTest, AutomaticTraversalCrossesTheLinkAtItsSpeed) {
    GapWithLink();
    NavMeshAgent& agent = AddAgent("Runner", {-8, 0, 0});
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    int framesOnLink = 0;
    float linkLength = 0.0f;
    const int frames = StepUntil(
        [&] {
            // Recorded while the agent is on the link, because the data is not valid once it has
            // left.
            if (agent.IsOnOffMeshLink()) {
                ++framesOnLink;
                const OffMeshLinkData& data = agent.CurrentOffMeshLinkData();
                linkLength = glm::distance(data.startPosition, data.endPosition);
            }
            return glm::distance(agent.GetTransform().Position(), {8, 0, 0}) < 0.2f;
        },
        900);
    ASSERT_GT(frames, 0);
    // The link's ends are snapped to the mesh edges, 0.4 m in from the floors' edges.
    EXPECT_NEAR(linkLength, 3.8f, 0.2f);
    // Walking speed is 3.5 m/s at 60 frames a second, so 3.8 m take about 65 frames, give or take
    // 2.
    EXPECT_NEAR(framesOnLink, linkLength / 3.5f * 60.0f, 2.0f);
}

// Both walk along z = 0 towards each other, so without avoidance they would meet head-on. Keeping
// the mesh 0.4 m off each side of the 3 m corridor leaves 2.2 m for their centres.
TEST_F(NavMeshAgentTest, AgentsPassingInACorridorAvoidEachOther) {
    AddSurface();
    AddFloor("Corridor", {0, 0, 0}, 20, 3);
    NavMeshAgent& west = AddAgent("West", {-7, 0, 0});
    NavMeshAgent& east = AddAgent("East", {7, 0, 0});
    ASSERT_TRUE(west.SetDestination({7, 0, 0}));
    ASSERT_TRUE(east.SetDestination({-7, 0, 0}));
    // Starts above the 14 m between them, so the first frame replaces it.
    float closest = 100.0f;
    const int frames = StepUntil(
        [&] {
            const glm::vec3 a = west.GetTransform().Position();
            const glm::vec3 b = east.GetTransform().Position();
            closest = std::min(closest, std::hypot(a.x - b.x, a.z - b.z));
            return west.RemainingDistance() < 0.1f && east.RemainingDistance() < 0.1f;
        },
        900);
    EXPECT_GT(frames, 0);
    // Radii 0.4 each: they pass side by side, touching at most.
    EXPECT_GT(closest, 0.7f);
}

// Near hovers 0.5 m above the floor and is set down on it. Far is 30 m up: it stays where it is,
// refuses destinations and leaves a log entry, until Warp puts it on the mesh.
TEST_F(NavMeshAgentTest, EnablingPlacesTheAgentOnlyNearTheMesh) {
    AddSurface();
    AddFloor("Floor", {0, 0, 0}, 10, 10);
    NavMeshAgent& near = AddAgent("Near", {1, 0.5f, 1});
    NavMeshAgent& far = AddAgent("Far", {1, 30, 1});
    Step();
    EXPECT_TRUE(near.IsOnNavMesh());
    EXPECT_NEAR(near.GetTransform().Position().y, 0.0f, 0.2f);
    EXPECT_FALSE(far.IsOnNavMesh());
    EXPECT_FALSE(far.SetDestination({0, 0, 0}));
    EXPECT_EQ(far.GetTransform().Position(), glm::vec3(1, 30, 1));
    EXPECT_FALSE(TraceEvents("Log", "Log").empty());

    EXPECT_TRUE(far.Warp({-3, 0, -3}));
    EXPECT_TRUE(far.IsOnNavMesh());
    EXPECT_LT(glm::distance(far.GetTransform().Position(), {-3, 0, -3}), 0.2f);

    near.SetEnabled(false);
    EXPECT_FALSE(near.IsOnNavMesh());
    // Enabling places the agent anew, so it needs no Warp after having been switched off.
    near.SetEnabled(true);
    EXPECT_TRUE(near.IsOnNavMesh());
}

// The ghost is simulated like the follower, but its transform is left alone: NextPosition advances
// while Position and Forward keep their starting values.
TEST_F(NavMeshAgentTest, PositionAndRotationUpdatesCanBeSwitchedOff) {
    AddSurface();
    AddFloor("Floor", {0, 0, 0}, 20, 20);
    NavMeshAgent& follower = AddAgent("Follower", {-5, 0, 0});
    NavMeshAgent& ghost = AddAgent("Ghost", {-5, 0, 4});
    ghost.SetUpdatePosition(false);
    ghost.SetUpdateRotation(false);
    ASSERT_TRUE(follower.SetDestination({5, 0, 0}));
    ASSERT_TRUE(ghost.SetDestination({5, 0, 4}));
    Step(60);

    EXPECT_GT(follower.GetTransform().Position().x, -3.0f);
    // Facing +x, the way it walks.
    EXPECT_GT(follower.GetTransform().Forward().x, 0.9f);
    EXPECT_EQ(ghost.GetTransform().Position(), glm::vec3(-5, 0, 4));
    EXPECT_GT(ghost.NextPosition().x, -3.0f);
    // Still facing +z, as it was created, although its path runs along +x.
    EXPECT_GT(ghost.GetTransform().Forward().z, 0.99f);
}

}  // namespace
}  // namespace engine::test
