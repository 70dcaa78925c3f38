/*
 * Drives a small camera rig frame by frame and compares the main camera's transform with
 * hand-worked values. The hero's transform is followed by a virtual camera, its stages work out a
 * pose, and the brain copies the winning camera's pose to the main camera during a tick. Tests
 * change settings between ticks and read the result afterwards. Stopping game time separates what
 * runs on game time from what runs on real time. The last test samples the noise curve directly,
 * with no engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraRigSystem.h"
#include "engine/camera/PerlinNoise.h"
#include "engine/camera/ThirdPersonFollow.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// Measures the length of the difference, so the tolerance of 1e-4 bounds the error of the three
// axes together, not one by one.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// Reads the main camera in its late hook, to see what the brain applied this frame.
class LateReader : public Component {
    QUIVER_COMPONENT(LateReader)

public:
    glm::vec3 seen{0.0f};

protected:
    void LateUpdate() override { seen = GetTransform().Position(); }
};

// Wires one hero, one virtual camera with a third person body, and one main camera with a brain.
// Members are built in the order they are declared, so the engine must stay above the rig system,
// which takes it. The pointers are filled in the constructor body and refer to components that
// live on the objects.
class CameraRigTest : public ::testing::Test {
protected:
    CameraRigTest() {
        follow = &vcam.AddComponent<ThirdPersonFollow>();
        camera = &vcam.AddComponent<VirtualCamera>();
        camera->SetFollow(&hero.GetTransform());
        brain = &main.AddComponent<CameraBrain>();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Tick();
        }
    }

    Engine engine;
    CameraRigSystem rig{engine};
    GameObject& hero = CreateGameObject("hero");
    GameObject& vcam = CreateGameObject("vcam");
    GameObject& main = CreateGameObject("main camera");
    ThirdPersonFollow* follow = nullptr;
    VirtualCamera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, ThirdPersonFollowPlacesTheCameraBehindTheShoulder) {
    struct Case {
        const char* name;
        glm::vec3 target;
        glm::quat rotation;
        glm::vec3 shoulderOffset;
        float arm;
        float side;
        float distance;
        glm::vec3 expected;
    };
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 right(1.0f, 0.0f, 0.0f);
    // Worked for "turned to +x": the side value 1 keeps the shoulder's x at 0.5, which the turn
    // maps to -z, so z = 3 - 0.5 = 2.5. Height is 2 - 0.4 + 0.4 = 2, and two units back along +x
    // give x = 1 - 2 = -1. Side 0 mirrors the shoulder to z = 3.5, and 0.5 cancels it to z = 3.
    const Case cases[] = {
        {"facing +z, right shoulder", {0, 0, 0}, glm::quat(1, 0, 0, 0), {0.5f, -0.4f, 0}, 0.4f, 1.0f, 2.0f,
         {0.5f, 0.0f, -2.0f}},
        {"turned to +x", {1, 2, 3}, AngleAxis(90, up), {0.5f, -0.4f, 0}, 0.4f, 1.0f, 2.0f, {-1.0f, 2.0f, 2.5f}},
        {"left shoulder", {1, 2, 3}, AngleAxis(90, up), {0.5f, -0.4f, 0}, 0.4f, 0.0f, 2.0f, {-1.0f, 2.0f, 3.5f}},
        {"straight behind", {1, 2, 3}, AngleAxis(90, up), {0.5f, -0.4f, 0}, 0.4f, 0.5f, 2.0f, {-1.0f, 2.0f, 3.0f}},
        {"shop view, far out", {0, 0, 0}, glm::quat(1, 0, 0, 0), {1.0f, 0.5f, 0.2f}, 1.0f, 1.0f, 10.0f,
         {1.0f, 1.5f, -9.8f}},
        // Looking straight down: the arm tips forward and the camera rises above the target.
        {"looking down", {0, 0, 0}, AngleAxis(90, right), {0, 0, 0}, 0.4f, 1.0f, 2.0f, {0.0f, 2.0f, 0.4f}},
    };
    // Without damping a single frame reaches the final pose, so no case carries over a remainder
    // of the one before.
    follow->SetDamping(glm::vec3(0.0f));
    for (const Case& test : cases) {
        hero.GetTransform().SetPositionAndRotation(test.target, test.rotation);
        follow->SetShoulderOffset(test.shoulderOffset);
        follow->SetVerticalArmLength(test.arm);
        follow->SetCameraSide(test.side);
        follow->SetCameraDistance(test.distance);
        Frames(1);
        ExpectNear(main.GetTransform().Position(), test.expected, test.name);
        EXPECT_NEAR(glm::dot(main.GetTransform().Rotation(), test.rotation), 1.0f, 1e-5f) << test.name;
        // The body writes its placement to the virtual camera's own transform as well.
        ExpectNear(vcam.GetTransform().Position(), test.expected, test.name);
    }
}

TEST_F(CameraRigTest, DampingClosesAJumpOverItsTimeOnGameTime) {
    follow->SetDamping({0.0f, 0.0f, 0.3f});
    follow->SetShoulderOffset(glm::vec3(0.0f));
    follow->SetVerticalArmLength(0.0f);
    follow->SetCameraDistance(0.0f);
    // Lets the camera settle at the start, so the next move is a clean jump of one unit.
    Frames(1);
    hero.GetTransform().SetPosition({0.0f, 0.0f, 1.0f});
    Frames(1);
    const float firstFrame = main.GetTransform().Position().z;
    EXPECT_GT(firstFrame, 0.1f);
    EXPECT_LT(firstFrame, 0.4f);
    // 1 + 17 ticks of 1/60 s make the 0.3 s of damping, after which about 1% of the jump is left,
    // hence 0.99. Decay at that rate closes 1 - 0.01^(1/18), about 0.23, in the first tick, which
    // lies inside the bounds above.
    Frames(17);  // 0.3 s after the jump
    EXPECT_NEAR(main.GetTransform().Position().z, 0.99f, 0.005f);
    // Sideways there is no damping.
    hero.GetTransform().SetPosition({2.0f, 0.0f, 1.0f});
    // A damped axis could not close its gap while game time stands still, so x arriving at 2 shows
    // that zero damping is applied at once.
    engine.GetTime().SetTimeScale(0.0f);
    Frames(5);
    EXPECT_FLOAT_EQ(main.GetTransform().Position().x, 2.0f);
}

TEST_F(CameraRigTest, BodyKindCanBeAskedForAndStagesAreFoundBesideTheCamera) {
    EXPECT_EQ(camera->BodyKind(), CameraBodyKind::ThirdPersonFollow);
    EXPECT_EQ(camera->GetBody<ThirdPersonFollow>(), follow);
    EXPECT_EQ(camera->Noise(), nullptr);
    GameObject& fixed = CreateGameObject("fixed");
    VirtualCamera& plain = fixed.AddComponent<VirtualCamera>();
    // With no body component on the same object the kind is None and the typed lookup gives null
    // instead of failing.
    EXPECT_EQ(plain.BodyKind(), CameraBodyKind::None);
    EXPECT_EQ(plain.GetBody<ThirdPersonFollow>(), nullptr);
}

TEST_F(CameraRigTest, BrainShowsTheHighestPriorityCameraBeforeTheLateHooks) {
    LateReader& reader = main.AddComponent<LateReader>();
    GameObject& shopObject = CreateGameObject("shop");
    shopObject.GetTransform().SetPosition({5.0f, 5.0f, 5.0f});
    VirtualCamera& shop = shopObject.AddComponent<VirtualCamera>();
    shop.SetFieldOfView(40.0f);
    shop.SetPriority(20);
    // No blend time has been set on the brain here, and one frame completes the switch. The shop
    // camera has no body, so its pose is simply its own transform.
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &shop);
    EXPECT_EQ(main.GetTransform().Position(), glm::vec3(5.0f));
    EXPECT_EQ(reader.seen, glm::vec3(5.0f));
    EXPECT_FLOAT_EQ(brain->FieldOfView(), 40.0f);

    shop.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), camera);
    // The fixture's camera never had its field of view set, so 60 is the default.
    EXPECT_FLOAT_EQ(brain->FieldOfView(), 60.0f);
    // Equal priorities: the one enabled last wins.
    shop.SetPriority(camera->Priority());
    shop.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &shop);
}

TEST_F(CameraRigTest, BrainBlendsToANewCameraOnRealTime) {
    // Zero offsets put the first camera exactly on the hero at the origin, so the blend runs from
    // y = 0 to y = 10.
    follow->SetDamping(glm::vec3(0.0f));
    follow->SetShoulderOffset(glm::vec3(0.0f));
    follow->SetVerticalArmLength(0.0f);
    follow->SetCameraDistance(0.0f);
    brain->SetDefaultBlend(1.0f);
    Frames(1);
    EXPECT_EQ(main.GetTransform().Position(), glm::vec3(0.0f));  // the first camera is cut to
    GameObject& endObject = CreateGameObject("end");
    endObject.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
    endObject.AddComponent<VirtualCamera>().SetPriority(50);
    engine.GetTime().SetTimeScale(0.0f);
    // After the switch frame, 30 ticks of 1/60 s are half of the one second blend, so y is about
    // 5. Game time is stopped, so progress can come from real time alone.
    Frames(31);  // the switch frame, then half a real second
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(main.GetTransform().Position().y, 5.0f, 0.05f);
    Frames(30);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(main.GetTransform().Position().y, 10.0f);
}

TEST_F(CameraRigTest, NoiseShakesOnRealTimeWithinItsGainsAndIsSilentAtZeroAmplitude) {
    follow->SetDamping(glm::vec3(0.0f));
    PerlinNoise& noise = vcam.AddComponent<PerlinNoise>();
    noise.SetRotationAmplitude({2.0f, 2.0f, 0.0f});
    noise.SetPositionAmplitude({0.1f, 0.1f, 0.1f});
    // The amplitudes stay set while the gain is zero, which shows that the gain alone silences the
    // noise.
    noise.SetAmplitudeGain(0.0f);
    EXPECT_EQ(camera->Noise(), &noise);
    Frames(10);
    const glm::quat still = main.GetTransform().Rotation();
    EXPECT_NEAR(glm::dot(still, glm::quat(1, 0, 0, 0)), 1.0f, 1e-6f);

    noise.SetAmplitudeGain(1.2f);
    noise.SetFrequencyGain(2.0f);
    engine.GetTime().SetTimeScale(0.0f);
    float largest = 0.0f;
    float moved = 0.0f;
    glm::quat previous = main.GetTransform().Rotation();
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const glm::quat now = main.GetTransform().Rotation();
        largest = std::max(largest, glm::degrees(glm::angle(now)));
        // The turn since the last frame is added up, because a shake may end near where it began
        // and the final pose would then hide it.
        moved += glm::degrees(glm::angle(glm::inverse(previous) * now));
        previous = now;
    }
    EXPECT_GT(moved, 1.0f);  // it shakes although game time stands still
    // Two axes of at most 2 degrees combine to sqrt(2² + 2²) = sqrt(8), and the gain of 1.2 scales
    // that to about 3.4 degrees.
    EXPECT_LE(largest, 1.2f * std::sqrt(8.0f) + 0.01f);
    // The body's own placement (on the virtual camera's transform) carries no noise.
    EXPECT_NEAR(glm::dot(vcam.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-6f);

    noise.SetAmplitudeGain(0.0f);
    Frames(1);
    EXPECT_NEAR(glm::dot(main.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-6f);
}

TEST(PerlinNoise, SameSeedSameCurveAndSmoothBetweenLatticePoints) {
    float previous = PerlinNoise::Sample(0.0f, 0, 7);
    EXPECT_FLOAT_EQ(previous, 0.0f);  // gradient noise is zero on the lattice
    float largestStep = 0.0f;
    // Steps of 0.01 run from 0 to 4, across several lattice points, so a break in the curve at one
    // of them would show up as a large step.
    for (int i = 1; i <= 400; ++i) {
        const float time = static_cast<float>(i) * 0.01f;
        const float value = PerlinNoise::Sample(time, 0, 7);
        EXPECT_FLOAT_EQ(value, PerlinNoise::Sample(time, 0, 7));
        EXPECT_LE(std::abs(value), 1.0f);
        largestStep = std::max(largestStep, std::abs(value - previous));
        previous = value;
    }
    EXPECT_LT(largestStep, 0.1f);
    // Compared at 0.5 because on a lattice point the curves are all zero and could not be told
    // apart.
    EXPECT_NE(PerlinNoise::Sample(0.5f, 0, 7), PerlinNoise::Sample(0.5f, 1, 7));
    EXPECT_NE(PerlinNoise::Sample(0.5f, 0, 7), PerlinNoise::Sample(0.5f, 0, 8));
}

}  // namespace
}  // namespace engine
