/*
 * Runs rigid bodies through whole engine frames and compares where they end up, and how fast, with
 * hand-computed mechanics. Each test places bodies with the fixture's helpers, pushes or
 * configures them, steps a fixed number of 1/60 s frames, then reads the transform and velocity
 * back. Most run one frame between creating a body and pushing it, so that the physics world has
 * already placed it. Where a test loops over cases in one scene, it deactivates each body before
 * the next takes its place.
 */
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, KinematicAndDynamicSwitchAtRunTime) {
    Rigidbody& body = DynamicBox("Body", {0, 10, 0});
    body.SetIsKinematic(true);
    Frames(30);
    EXPECT_FLOAT_EQ(body.GetTransform().Position().y, 10.0f) << "kinematic bodies do not fall";

    body.GetTransform().SetPosition({1, 8, 0});
    Frames(1);
    EXPECT_EQ(body.GetTransform().Position(), glm::vec3(1, 8, 0)) << "kinematic bodies follow their transform";

    // The fall starts from y = 8, where the transform was last put. Thirty frames are 0.5 s, a
    // drop of about 1.2 m to 6.8 at 4.9 m/s, just past both bounds below.
    body.SetIsKinematic(false);
    Frames(30);
    EXPECT_LT(body.GetTransform().Position().y, 7.0f);
    EXPECT_LT(body.Velocity().y, -4.0f);

    body.SetIsKinematic(true);
    // Read after the switch, so what follows shows that the speed gained while falling is dropped
    // and not carried on.
    const float heldAt = body.GetTransform().Position().y;
    Frames(30);
    EXPECT_FLOAT_EQ(body.GetTransform().Position().y, heldAt);
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));

    body.SetIsKinematic(false);
    Frames(10);
    EXPECT_LT(body.GetTransform().Position().y, heldAt) << "dynamic again, it falls again";
}

TEST_F(RigidbodyTest, KinematicMotionShowsAsVelocityAtContacts) {
    Rigidbody& pusher = DynamicBox("Pusher", {-3, 0, 0});
    pusher.SetIsKinematic(true);
    Rigidbody& box = DynamicBox("Box", {0, 0, 0});
    // Without gravity the box stays in the pusher's path with nothing to rest on.
    box.SetUseGravity(false);
    // The log sits on the struck box, so the relative velocity below is the one reported to that
    // side of the contact.
    ContactLog& log = box.GetGameObject().AddComponent<ContactLog>();
    // 3 m/s along +X, moved through the transform every frame.
    for (int frame = 0; frame < 60 && log.collisions.empty(); ++frame) {
        // Each frame covers 0.05 m. The unit boxes start with a 2 m gap, so contact comes after
        // about 40 frames, inside the loop's limit of 60.
        pusher.GetTransform().Translate({3.0f / 60.0f, 0, 0});
        engine.Tick();
    }
    // Stops the test here if nothing touched, since the next line reads the first entry.
    ASSERT_EQ(log.collisions.size(), 1u);
    EXPECT_NEAR(log.collisions[0].relativeVelocity.x, 3.0f, 0.1f);
    for (int frame = 0; frame < 10; ++frame) {
        pusher.GetTransform().Translate({3.0f / 60.0f, 0, 0});
        engine.Tick();
    }
    EXPECT_GT(box.Velocity().x, 1.0f) << "the kinematic body pushes";
}

TEST_F(RigidbodyTest, ImpulseAtAPointSpinsAndImpulseAtTheCentreDoesNot) {
    Rigidbody& centre = DynamicBox("Centre", {0, 0, 0});
    Rigidbody& edge = DynamicBox("Edge", {5, 0, 0});
    centre.SetUseGravity(false);
    edge.SetUseGravity(false);
    Frames(1);
    centre.AddForceAtPosition({0, 0, 2}, centre.WorldCenterOfMass(), ForceMode::Impulse);
    // Half a metre off the centre, the same impulse gives L = 0.5 × 2 = 1. With I = 1/6 for a 1 kg
    // unit cube, that is 6 rad/s, while the linear speed stays 2 m/s as for the centred push.
    edge.AddForceAtPosition({0, 0, 2}, edge.WorldCenterOfMass() + glm::vec3(0.5f, 0, 0), ForceMode::Impulse);
    Frames(1);

    EXPECT_NEAR(centre.Velocity().z, 2.0f, 1e-3f);
    EXPECT_NEAR(glm::length(centre.AngularVelocity()), 0.0f, 1e-4f);
    EXPECT_NEAR(edge.Velocity().z, 2.0f, 1e-3f);
    // A push along +Z at +X turns the box about -Y: L = r × p = 1 about -Y; I = m(1+1)/12.
    EXPECT_NEAR(edge.AngularVelocity().y, -6.0f, 0.1f);
}

TEST_F(RigidbodyTest, ForceModesScaleByMassOrNot) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // After one step, for 4 units on a 2 kg body.
    };
    // Force and Acceleration act over one step, so their expected speeds scale with it; Impulse
    // and VelocityChange apply in full at once.
    const float step = static_cast<float>(Time::FIXED_DELTA);
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * step},
        {ForceMode::Acceleration, 4.0f * step},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody& body = DynamicBox("Body", {0, 0, 0}, glm::vec3(1), 2.0f);
        body.SetUseGravity(false);
        Frames(1);
        // Added once, so only the next step may use it; a force that stayed on for longer would
        // overshoot the expected speed.
        body.AddForce({4, 0, 0}, c.mode);
        Frames(1);
        EXPECT_NEAR(body.Velocity().x, c.expectedSpeed, 1e-3f);
        // The next case starts at the same spot, and two overlapping bodies would push each other
        // apart.
        body.GetGameObject().SetActive(false);
    }
}

TEST_F(RigidbodyTest, ExplosionForceFallsOffWithDistanceAndStopsAtTheRadius) {
    struct Case {
        float distance;
        float expectedSpeed;  // VelocityChange of 10 m/s with a 4 m radius.
    };
    // Speed is 10 × (1 - distance / 4), so 1 m gives 7.5. Past the radius it is held at zero: at
    // 4.5 m the bare formula would give -1.25, a pull inwards.
    const Case cases[] = {{1.0f, 7.5f}, {2.0f, 5.0f}, {3.0f, 2.5f}, {4.5f, 0.0f}, {10.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Rigidbody& body = DynamicBox("Body", {c.distance, 0, 0});
        body.SetUseGravity(false);
        Frames(1);
        body.AddExplosionForce(10.0f, {0, 0, 0}, 4.0f, 0.0f, ForceMode::VelocityChange);
        Frames(1);
        EXPECT_NEAR(body.Velocity().x, c.expectedSpeed, 1e-3f);
        EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-4f);
        body.GetGameObject().SetActive(false);
    }

    // An upward modifier aims the push from below the centre, so the body lifts.
    Rigidbody& lifted = DynamicBox("Lifted", {2, 0, 0});
    lifted.SetUseGravity(false);
    Frames(1);
    // The modifier changes only the direction. Falloff still uses the 2 m to the true centre,
    // giving 10 × (1 - 2/4) = 5 m/s; the 2.83 m from the lowered point would give about 2.9.
    lifted.AddExplosionForce(10.0f, {0, 0, 0}, 4.0f, 2.0f, ForceMode::VelocityChange);
    Frames(1);
    EXPECT_NEAR(lifted.Velocity().x, lifted.Velocity().y, 1e-3f) << "aimed from (0, -2, 0) at (2, 0, 0)";
    EXPECT_NEAR(glm::length(lifted.Velocity()), 5.0f, 1e-3f);

    // A body made this frame is pushed from where it stands, not from where the world has yet to
    // place it (debris that appears and is blown apart at once).
    lifted.GetGameObject().SetActive(false);
    Rigidbody& fresh = DynamicBox("Fresh", {0, 0, -2});
    fresh.SetUseGravity(false);
    // No frame runs between creation and this call. At 2 m of a 4 m radius the push is half of 10,
    // directed along -Z.
    fresh.AddExplosionForce(10.0f, {0, 0, 0}, 4.0f, 0.0f, ForceMode::VelocityChange);
    Frames(1);
    EXPECT_NEAR(fresh.Velocity().z, -5.0f, 1e-3f);
    EXPECT_NEAR(fresh.Velocity().y, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ContinuousDetectionStopsAFastArrowAtAThinWall) {
    // The wall spans z = 9.95 to 10.05 and stays in place for both cases.
    StaticBox("Wall", {0, 0, 10}, {4, 4, 0.1f});
    struct Case {
        CollisionDetectionMode mode;
        bool stopped;
    };
    for (const Case c : {Case{CollisionDetectionMode::Continuous, true}, Case{CollisionDetectionMode::Discrete, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Started where no step of 2 m lands inside the wall.
        Rigidbody& arrow = DynamicSphere("Arrow", {0, 0, 0.7f}, 0.025f);
        arrow.SetUseGravity(false);
        arrow.SetCollisionDetectionMode(c.mode);
        Frames(1);
        arrow.SetVelocity({0, 0, 120});
        // Unhindered, the arrow would cover 40 m in this time, so its side of z = 10 settles
        // whether it was stopped.
        Frames(20);
        EXPECT_EQ(arrow.GetTransform().Position().z < 10.0f, c.stopped) << arrow.GetTransform().Position().z;
        arrow.GetGameObject().SetActive(false);
    }
}

TEST_F(RigidbodyTest, HalfTimeScaleHalvesTheFallPerRealSecond) {
    Rigidbody& normal = DynamicBox("Normal", {-5, 100, 0});
    Frames(60);
    const float normalDrop = 100.0f - normal.GetTransform().Position().y;

    normal.GetGameObject().SetActive(false);
    Rigidbody& slow = DynamicBox("Slow", {5, 100, 0});
    // Set only after the full-speed fall has been measured, because the scale belongs to the
    // engine's clock and not to a body.
    engine.GetTime().SetTimeScale(0.5f);
    Frames(120);
    const float slowDrop = 100.0f - slow.GetTransform().Position().y;

    // Two real seconds at half speed are one second of game time: the same fall as one second
    // at full speed, so half the distance per real second.
    EXPECT_NEAR(normalDrop, 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(slowDrop, normalDrop, 0.05f);
}

TEST_F(RigidbodyTest, GravityAndDragSettings) {
    Rigidbody& floating = DynamicBox("Floating", {0, 10, 0});
    floating.SetUseGravity(false);
    Rigidbody& dragged = DynamicBox("Dragged", {5, 10, 0});
    dragged.SetUseGravity(false);
    dragged.SetDrag(1.0f);
    Frames(1);
    floating.SetVelocity({1, 0, 0});
    dragged.SetVelocity({1, 0, 0});
    Frames(60);
    EXPECT_FLOAT_EQ(floating.GetTransform().Position().y, 10.0f);
    EXPECT_NEAR(floating.Velocity().x, 1.0f, 1e-4f);
    // Losing drag × velocity per second: about 1 / (1 + 1/60)^60 of it after a second.
    EXPECT_NEAR(dragged.Velocity().x, std::pow(1.0f + 1.0f / 60.0f, -60.0f), 0.01f);

    // World gravity is shared by the bodies in the scene, so this one hangs still although its own
    // gravity setting was left on.
    Physics::SetGravity({0, 0, 0});
    Rigidbody& body = DynamicBox("Body", {10, 10, 0});
    Frames(10);
    EXPECT_FLOAT_EQ(body.GetTransform().Position().y, 10.0f);
}

TEST_F(RigidbodyTest, RestingBodiesSleepAndForcesWakeThem) {
    Ground();
    Rigidbody& body = DynamicBox("Body", {0, 0.5f, 0});
    Frames(180);
    EXPECT_TRUE(body.IsSleeping());
    // The wake-up must show at once, before any frame runs. In the next 10 frames the box rises
    // about 0.7 m, from 0.5 to 1.2.
    body.AddForce({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(body.IsSleeping());
    Frames(10);
    EXPECT_GT(body.GetTransform().Position().y, 1.0f);

    // Called in mid-air while the box still moves, so the zero velocity comes from Sleep itself
    // and not from having come to rest.
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
}

TEST_F(RigidbodyTest, EverythingReadsZeroAndForcesDoNothingOutsideTheWorld) {
    Rigidbody& body = DynamicBox("Body", {0, 0, 0});
    Frames(5);
    // Deactivating takes the falling body out of the simulation. The calls below are then dropped
    // and not stored, and the getters answer zero or false.
    body.GetGameObject().SetActive(false);
    body.AddForce({1, 0, 0}, ForceMode::VelocityChange);
    body.SetVelocity({3, 0, 0});
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(body.IsSleeping());
    const glm::vec3 held = body.GetTransform().Position();
    Frames(5);
    EXPECT_EQ(body.GetTransform().Position(), held);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// Boxes resting on two kinematic platforms that slide along +X: the one moved with MovePosition
// drags its box along by friction; the one stepped with Teleport does not.
TEST_F(RigidbodyTest, AKinematicBodyTeleportedDragsNothingRestingOnIt) {
    // Platform tops lie at y = 0, right under the boxes. Each platform is 40 m long and slides 12
    // m, so it stays beneath its box even if the box never moves; the 30 m between them in Z keeps
    // the pairs apart.
    Rigidbody& moved = DynamicBox("Moved", {0, -0.1f, 0}, {40, 0.2f, 10});
    Rigidbody& teleported = DynamicBox("Teleported", {0, -0.1f, 30}, {40, 0.2f, 10});
    moved.SetIsKinematic(true);
    teleported.SetIsKinematic(true);
    Rigidbody& onMoved = DynamicBox("On Moved", {0, 0.5f, 0});
    Rigidbody& onTeleported = DynamicBox("On Teleported", {0, 0.5f, 30});
    for (int frame = 0; frame < 120; ++frame) {
        const glm::vec3 step(6.0f / 60.0f, 0, 0);
        // Both platforms take the same 0.1 m step from their current position, so the way they are
        // moved is the only difference.
        moved.MovePosition(moved.Position() + step);
        teleported.Teleport(teleported.Position() + step);
        engine.Tick();
    }
    EXPECT_GT(onMoved.GetTransform().Position().x, 1.0f);
    EXPECT_LT(onTeleported.GetTransform().Position().x, 0.1f);
}

}  // namespace
}  // namespace engine::test
