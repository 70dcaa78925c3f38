/*
 * Plays two sessions against one store file to check that the analytics counters continue from
 * what the earlier session saved.
 */
#include <gtest/gtest.h>

#include "game/services/MyAnalyticsManager.h"
#include "tests/engine/TempFolder.h"
#include "tests/game/GameTestSupport.h"

namespace {

TEST(MyAnalyticsManager, CountersLiveInTheStore) {
    // Outlives the loop, so the second pass reopens the same file with a new engine.
    engine::test::TempFolder folder;
    for (int session = 1; session <= 2; ++session) {
        game::test::TracedEngine run;
        run.engine.OpenStore(folder.File("store.db"));
        MyAnalyticsManager::LevelStart("Level2", "default", "easy");
        MyAnalyticsManager::LevelStart("Level2", "default", "easy");
        MyAnalyticsManager::LevelStart("Level3", "default", "easy");
        engine::KeyValueStore& store = run.engine.Store();
        EXPECT_EQ(store.GetInt("Analytics_SessionCounter"), session);
        EXPECT_EQ(store.GetInt("Analytics_TotalLevelStartCounter"), 3 * session);
        // Session one counts 2 and 3; session two goes 3 to 2 to 3, giving 4.
        EXPECT_EQ(store.GetInt("Analytics_LevelPreviousNumber"), 3);
        // Level2 then Level3 each session; the second session begins on a different level again.
        EXPECT_EQ(store.GetInt("Analytics_LevelIncrementalNumber"), 2 * session);
    }
}

}  // namespace
