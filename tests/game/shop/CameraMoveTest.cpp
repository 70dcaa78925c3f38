#include <cmath>

#include <gtest/gtest.h>

#include "engine/camera/ThirdPersonFollow.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "game/core/GameLoop.h"
#include "game/shop/FinishCameraController.h"
#include "game/shop/ShopCameraController.h"
#include "game/shop/WeaponShop.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// Play view of the rig: distance 5, shoulder (1, 0.5, 0), arm 0.4.
constexpr float PLAY_DISTANCE = 5.0f;
const glm::vec3 PLAY_SHOULDER{1.0f, 0.5f, 0.0f};
constexpr float PLAY_ARM = 0.4f;

// A level with a follow rig (with a third-person body, or none) and the two camera moves.
class CameraMoveFixture {
public:
    explicit CameraMoveFixture(bool thirdPerson = true) {
        run.engine.Scenes().RegisterScene("level", [thirdPerson](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            engine::GameObject& rig = scene.CreateGameObject("Follow Camera");
            engine::VirtualCamera& camera = rig.AddComponent<engine::VirtualCamera>();
            if (thirdPerson) {
                engine::ThirdPersonFollow& body = rig.AddComponent<engine::ThirdPersonFollow>();
                body.SetCameraDistance(PLAY_DISTANCE);
                body.SetShoulderOffset(PLAY_SHOULDER);
                body.SetVerticalArmLength(PLAY_ARM);
            }
            WeaponShop& shop = scene.CreateGameObject("Shop").AddComponent<WeaponShop>();
            engine::GameObject& moves = scene.CreateGameObject("Moves");
            FinishCameraController& finish = moves.AddComponent<FinishCameraController>();
            Set(finish, "_virtualCamera", engine::Ref<engine::VirtualCamera>(&camera));
            Set(finish, "_endDistance", 11.0f);
            Set(finish, "_endShoulderOffset", glm::vec3(0.0f, 3.0f, 0.0f));
            Set(finish, "_verticalArmLengthEnd", 2.4f);
            ShopCameraController& shopCamera = moves.AddComponent<ShopCameraController>();
            Set(shopCamera, "_weaponShop", engine::Ref<WeaponShop>(&shop));
            Set(shopCamera, "_virtualCamera", engine::Ref<engine::VirtualCamera>(&camera));
            Set(shopCamera, "_moveSpeed", 2.0f);
            Set(shopCamera, "_endDistance", 9.0f);
            Set(shopCamera, "_endShoulderOffset", glm::vec3(0.0f, 2.0f, 0.0f));
            Set(shopCamera, "_verticalArmLengthEnd", 1.5f);
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
    }

    engine::ThirdPersonFollow* Rig() {
        return run.engine.Scenes().FindGameObject("Follow Camera")->GetComponent<engine::ThirdPersonFollow>();
    }
    void Ticks(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            run.engine.Tick();
        }
    }

    game::test::TracedEngine run;
};

// The shop level opens on the shop view; when the choice ends the rig eases back to the play view
// on real time (slow motion does not stretch it) and stops once within 0.01 of it.
TEST(ShopCameraControllerTest, OpensOnTheShopViewAndEasesBackOnRealTimeWhenTheChoiceEnds) {
    CameraMoveFixture level;
    engine::ThirdPersonFollow& rig = *level.Rig();
    EXPECT_FLOAT_EQ(rig.CameraDistance(), 9.0f);
    EXPECT_EQ(rig.ShoulderOffset(), glm::vec3(0.0f, 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(rig.VerticalArmLength(), 1.5f);
    level.Ticks(30);
    EXPECT_FLOAT_EQ(rig.CameraDistance(), 9.0f);  // nothing moves before the choice

    level.run.engine.GetTime().SetTimeScale(0.5f);
    level.run.engine.Scenes().FindGameObject("Shop")->GetComponent<WeaponShop>()->ShopEnd();
    // One second of real time at rate 2: the gap shrinks by (1 - 2/60)^60, about e^-2.
    level.Ticks(60);
    const float left = std::pow(1.0f - 2.0f / 60.0f, 60.0f);
    EXPECT_NEAR(rig.CameraDistance(), PLAY_DISTANCE + (9.0f - PLAY_DISTANCE) * left, 0.02f);
    EXPECT_NEAR(rig.VerticalArmLength(), PLAY_ARM + (1.5f - PLAY_ARM) * left, 0.02f);
    level.Ticks(600);
    EXPECT_NEAR(rig.CameraDistance(), PLAY_DISTANCE, 0.01f);
    EXPECT_LT(glm::distance(rig.ShoulderOffset(), PLAY_SHOULDER), 0.01f);
    EXPECT_NEAR(rig.VerticalArmLength(), PLAY_ARM, 0.01f);
    EXPECT_EQ(level.run.Events("ShopCameraController"), std::vector<std::string>{"Move"});
}

// The finish move runs 3 / _moveSpeed real seconds whatever the time scale, closing about 95 % of
// the gap to the end view, and then leaves the rig where it got to.
TEST(FinishCameraControllerTest, PullsOutForThreeRealSecondsAtTheEndUnderSlowMotion) {
    CameraMoveFixture level;
    engine::ThirdPersonFollow& rig = *level.Rig();
    level.run.engine.Scenes().FindGameObject("Shop")->GetComponent<WeaponShop>()->ShopEnd();
    level.Ticks(600);  // back at the play view
    level.run.engine.GetTime().SetTimeScale(0.5f);
    GameLoop::Instance()->LoseGame();
    level.Ticks(180);
    const float covered = (rig.CameraDistance() - PLAY_DISTANCE) / (11.0f - PLAY_DISTANCE);
    EXPECT_NEAR(covered, 1.0f - std::exp(-3.0f), 0.01f);
    const float distanceAtThree = rig.CameraDistance();
    level.Ticks(60);
    EXPECT_FLOAT_EQ(rig.CameraDistance(), distanceAtThree);
    EXPECT_EQ(level.run.Events("FinishCameraController"), std::vector<std::string>{"Move"});
}

// A rig whose body is not a third-person follow is left alone by both moves.
TEST(CameraMoveTest, ARigWithoutAThirdPersonBodyIsLeftAlone) {
    CameraMoveFixture level(false);
    level.run.engine.Scenes().FindGameObject("Shop")->GetComponent<WeaponShop>()->ShopEnd();
    GameLoop::Instance()->WinGame();
    level.Ticks(10);
    EXPECT_TRUE(level.run.Events("ShopCameraController").empty());
    EXPECT_TRUE(level.run.Events("FinishCameraController").empty());
}

}  // namespace
