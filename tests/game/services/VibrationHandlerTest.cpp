/*
 * Queues haptic requests, ticks the engine and reads the traced pulses back, to check how requests
 * within a frame are merged and that the vibration setting silences them.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/core/Settings.h"
#include "game/services/MyVibration.h"
#include "tests/engine/TempFolder.h"
#include "tests/game/GameTestSupport.h"

namespace {

TEST(VibrationHandler, PlaysTheStrongestQueuedPulseOncePerFrame) {
    game::test::TracedEngine run;
    MyVibration::Haptic(MyHapticTypes::Selection);
    // The strongest request sits in the middle, so keeping merely the first or the last one would
    // fail.
    MyVibration::Haptic(MyHapticTypes::Failure);
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    run.engine.Tick();
    run.engine.Tick();  // nothing queued
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    run.engine.Tick();
    const auto pulses = run.Lines("MyVibration");
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_EQ(pulses[0]["type"], "Failure");
    EXPECT_EQ(pulses[0]["frame"], 1);
    EXPECT_EQ(pulses[1]["type"], "LightImpact");
    engine::GameObject* handler = run.engine.Scenes().FindGameObject("[Vibration Handler]");
    // The test never creates this object; it must exist after the requests, in the persistent
    // scene.
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(&handler->GetScene(), &run.engine.Scenes().PersistentScene());
}

TEST(VibrationHandler, NothingWhileVibrationIsOff) {
    game::test::TracedEngine run;
    engine::test::TempFolder folder;
    run.engine.OpenStore(folder.File("store.db"));
    // The store is opened before the setting is changed.
    Settings::SetVibrationEnabled(false);
    MyVibration::Haptic(MyHapticTypes::Failure);
    run.engine.Tick();
    EXPECT_TRUE(run.Lines("MyVibration").empty());
}

}  // namespace
