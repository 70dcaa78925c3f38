/*
 * Plays a sample scene from the shipped content without a window and checks it from the outside:
 * arm animation first, then a triggered state change, then the camera. Component types and asset
 * kinds are registered before the content is installed, and objects are looked up after the first
 * tick. The later checks depend on the ticks already run, so their order matters.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraRigSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/Content.h"
#include "engine/RegisterEngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// The shipped sample rig scene, run headless with the animation, tween and camera systems.
TEST(SampleRigScene, RigAnimatesAndTheMainCameraFollowsItOverTheShoulder) {
    RegisterEngineComponents();
    Engine engine;
    AnimationSystem animation(engine);
    TweenSystem tweens(engine);
    CameraRigSystem rig(engine);
    Content content(engine, Content::DefaultRoot());
    RegisterEngineAssetKinds(content.Assets());
    ContentErrors errors;
    ASSERT_TRUE(content.Install(errors)) << errors.Format();
    engine.Scenes().LoadScene("samples/SampleRigScene.json");
    engine.Tick();
    ASSERT_TRUE(errors.Empty()) << errors.Format();

    GameObject* rigObject = engine.Scenes().FindGameObject("Rig");
    GameObject* mainCamera = engine.Scenes().FindGameObject("Main Camera");
    ASSERT_NE(rigObject, nullptr);
    ASSERT_NE(mainCamera, nullptr);
    Animator* animator = rigObject->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    const Transform* shoulder = rigObject->GetTransform().Find("Body/Shoulder");
    ASSERT_NE(shoulder, nullptr);

    const glm::quat before = shoulder->LocalRotation();
    for (int i = 0; i < 20; ++i) {
        engine.Tick();
    }
    // For unit quaternions the dot product is the cosine of half the angle between them, so 0.99
    // stands for about 16 degrees of swing.
    EXPECT_LT(glm::dot(before, shoulder->LocalRotation()), 0.99f) << "the arm swings";
    animator->SetTrigger("Bow");
    engine.Tick();
    EXPECT_TRUE(animator->IsInTransition());
    // One tick after the trigger the blend must still be running; ten more must be enough to
    // settle in the new state.
    for (int i = 0; i < 10; ++i) {
        engine.Tick();
    }
    EXPECT_TRUE(animator->IsInState("Base Layer.Bow"));

    CameraBrain* brain = mainCamera->GetComponent<CameraBrain>();
    ASSERT_NE(brain, nullptr);
    ASSERT_NE(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(brain->ActiveVirtualCamera()->GetGameObject().Name(), "Follow Camera");
    EXPECT_FLOAT_EQ(brain->FieldOfView(), 50.0f);
    // Behind the rig (which faces +z from z = 3), a little to its right and above its body.
    const glm::vec3 camera = mainCamera->GetTransform().Position();
    // Four units behind z = 3 gives z = -1, within 0.3.
    EXPECT_NEAR(camera.z, 3.0f - 4.0f, 0.3f);
    EXPECT_GT(camera.x, 0.3f);
    EXPECT_GT(camera.y, 1.0f);
    // Layers are static state, so what the install set would otherwise reach later tests.
    Layers::Reset();
}

}  // namespace
}  // namespace engine
