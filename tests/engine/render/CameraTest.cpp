/*
 * Checks how a camera maps between world and screen, which camera counts as the main one, and
 * which clip planes it accepts. The tests share a fixed portrait screen, so expected pixels can be
 * worked out by hand, and cameras are made in the engine's active scene, where the main-camera
 * lookup finds them.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    // Puts the screen centre at pixel (270, 480), which the tests below rely on.
    void SetUp() override { Screen::SetSize(540, 960); }

    Camera& MakeCamera(const char* name, const glm::vec3& position, const glm::vec3& target, const char* tag = "MainCamera") {
        GameObject& object = engine.Scenes().ActiveScene().CreateGameObject(name);
        object.SetTag(tag);
        object.GetTransform().SetPosition(position);
        // Aimed after it is placed, since the direction to the target depends on the position.
        object.GetTransform().LookAt(target);
        return object.AddComponent<Camera>();
    }

    Engine engine;
};

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
    Camera& camera = MakeCamera("Camera", {1.0f, 2.0f, -5.0f}, {0.0f, 1.0f, 3.0f});
    const glm::vec3 points[] = {{0.0f, 1.0f, 3.0f}, {-2.0f, 0.0f, 1.0f}, {3.0f, 4.0f, 10.0f}, {0.5f, 1.5f, -4.0f}};
    for (const glm::vec3& world : points) {
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        // The z that WorldToScreenPoint returns is the depth in front of the camera; without it a
        // pixel would stand for a whole line of points.
        const glm::vec3 back = camera.ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f) << world.x << "," << world.y << "," << world.z;
        // The ray through the pixel passes through the point.
        const Ray ray = camera.ScreenPointToRay(screen);
        // This projection gives a distance along the ray only because the direction has unit
        // length.
        const float along = glm::dot(world - ray.origin, ray.direction);
        EXPECT_NEAR(glm::distance(ray.GetPoint(along), world), 0.0f, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenPointsArePixelsWithYUpAndDepthInFront) {
    Camera& camera = MakeCamera("Camera", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    camera.SetFieldOfView(90.0f);
    const glm::vec3 centre = camera.WorldToScreenPoint({0.0f, 0.0f, 10.0f});
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // At 90 degrees the top edge of the view is as far up as the point is in front.
    const glm::vec3 top = camera.WorldToScreenPoint({0.0f, 10.0f, 10.0f});
    EXPECT_NEAR(top.y, 960.0f, 1e-2f);
    const glm::vec3 right = camera.WorldToScreenPoint({1.0f, 0.0f, 10.0f});
    EXPECT_GT(right.x, centre.x);
    EXPECT_LT(camera.WorldToScreenPoint({0.0f, 0.0f, -3.0f}).z, 0.0f) << "behind the camera";

    // The ray starts on the near plane and not at the camera's own position.
    const Ray ray = camera.ScreenPointToRay({270.0f, 480.0f, 0.0f});
    EXPECT_NEAR(ray.origin.z, camera.NearClipPlane(), 1e-4f);
    EXPECT_NEAR(glm::distance(ray.direction, glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    MakeCamera("Side", {0, 0, 0}, {1, 0, 0}, "Untagged");
    Camera& first = MakeCamera("First", {0, 0, 0}, {0, 0, 1});
    Camera& second = MakeCamera("Second", {0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Camera::Main(), &first);
    // An inactive object and a disabled component both drop a camera from the lookup, and the
    // untagged one is never used as a fallback.
    first.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, RefusesBadClipPlanes) {
    Camera& camera = MakeCamera("Camera", {0, 0, 0}, {0, 0, 1});
    camera.SetClipPlanes(0.5f, 100.0f);
    // A negative near plane and a pair with no depth between them are each ignored whole, so both
    // earlier values stay.
    camera.SetClipPlanes(-1.0f, 10.0f);
    camera.SetClipPlanes(5.0f, 5.0f);
    EXPECT_FLOAT_EQ(camera.NearClipPlane(), 0.5f);
    EXPECT_FLOAT_EQ(camera.FarClipPlane(), 100.0f);
}

}  // namespace
}  // namespace engine
