/*
 * Drives a small engine scene frame by frame: a hit on the player raises the gains of the camera
 * rig's noise component, and the test counts ticks until the amplitude is back at zero.
 */
#include <gtest/gtest.h>

#include "engine/camera/PerlinNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "game/core/GameLoop.h"
#include "game/player/CameraShake.h"
#include "game/player/Player.h"
#include "tests/game/GameTestSupport.h"

namespace {

// An exposed hero's hit shakes the rig's noise for ShakeDuration real seconds, then silences it.
TEST(CameraShakeTest, AHitShakesTheNoiseStageForAMomentOfRealTime) {
    game::test::TracedEngine run;
    run.engine.Scenes().RegisterScene("level", [](engine::Scene& scene, std::string&) {
        scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
        scene.CreateGameObject("Hero").AddComponent<Player>();
        engine::GameObject& rig = scene.CreateGameObject("Follow Camera");
        engine::VirtualCamera& camera = rig.AddComponent<engine::VirtualCamera>();
        // Starting from zero means the 1.2 seen later can only come from the hit.
        rig.AddComponent<engine::PerlinNoise>().SetAmplitudeGain(0.0f);
        CameraShake& shake = rig.AddComponent<CameraShake>();
        // The camera reference is written through the reflected field, looked up by name, so
        // renaming that field breaks this lookup at run time, not at compile time.
        const engine::ComponentType& type = shake.Type();
        *static_cast<engine::Ref<engine::VirtualCamera>*>(type.FindField("VirtualCamera")->Address(type.FieldOwner(shake))) =
            &camera;
        return true;
    });
    run.engine.Scenes().LoadScene("level");
    run.engine.Tick();
    run.engine.Tick();
    engine::PerlinNoise& noise = *run.engine.Scenes().FindGameObject("Follow Camera")->GetComponent<engine::PerlinNoise>();
    run.engine.GetTime().SetTimeScale(0.25f);  // slow motion does not stretch the shake
    Player::Instance()->Hit(1);
    EXPECT_FLOAT_EQ(noise.AmplitudeGain(), 1.2f);
    EXPECT_FLOAT_EQ(noise.FrequencyGain(), 2.0f);
    for (int frame = 0; frame < 17; ++frame) {
        run.engine.Tick();
    }
    EXPECT_FLOAT_EQ(noise.AmplitudeGain(), 1.2f);
    // The shake must end on tick 18, 19 or 20 after the hit. Timed in scaled seconds at 0.25, it
    // would last four times as many ticks and still read 1.2 here.
    for (int frame = 0; frame < 3; ++frame) {
        run.engine.Tick();
    }
    EXPECT_FLOAT_EQ(noise.AmplitudeGain(), 0.0f);
    // Only the amplitude is reset; the frequency keeps its shake value, which has no visible
    // effect at zero amplitude.
    EXPECT_FLOAT_EQ(noise.FrequencyGain(), 2.0f);
}

}  // namespace
