/*
 * Checks which values survive a restart and which changes to the money balance are accepted. Each
 * test opens a store file in a temporary folder, and a restart is played by ending one traced
 * engine and opening the same path with another. The money, statistics and settings classes are
 * used through static calls, so their values have to follow the newly opened store, and a test
 * that listens to the static money events clears them itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "game/core/MoneyHandler.h"
#include "game/core/Settings.h"
#include "game/core/Statistics.h"
#include "tests/engine/TempFolder.h"
#include "tests/game/GameTestSupport.h"

namespace {

class SavedDataTest : public ::testing::Test {
protected:
    engine::test::TempFolder folder;
    // Built from folder, so it must stay declared after it.
    std::string path = folder.File("store.db");
};

TEST_F(SavedDataTest, FreshInstallDefaults) {
    game::test::TracedEngine run;
    run.engine.OpenStore(path);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 0);
    EXPECT_EQ(Statistics::PlayerLevel(), 1);
    EXPECT_EQ(Statistics::CurrentLevelNumber(), 0);
    EXPECT_FALSE(Statistics::AllLevelsCompleted());
    EXPECT_TRUE(Settings::VibrationEnabled());
    // The key is part of the save format: under another name, balances already stored would no
    // longer be found.
    EXPECT_EQ(MoneyHandler::MoneyData().StoreKey(), "DataValue MoneyDataKey");
}

TEST_F(SavedDataTest, MoneyReachesTheStoreOnlyWhenSaved) {
    {
        // The block ends this engine before the next one opens the file, so the next one sees only
        // what reached the store.
        game::test::TracedEngine run;
        run.engine.OpenStore(path);
        std::vector<std::string> events;
        MoneyHandler::OnValueAdded.Subscribe(nullptr, [&](int v) { events.push_back("added " + std::to_string(v)); });
        MoneyHandler::OnValueChanged.Subscribe(nullptr, [&](int v) { events.push_back("changed " + std::to_string(v)); });
        EXPECT_TRUE(MoneyHandler::AddMoney(0));
        EXPECT_TRUE(MoneyHandler::AddMoney(25));
        EXPECT_FALSE(MoneyHandler::AddMoney(-5));
        EXPECT_FALSE(MoneyHandler::SubtractMoney(26));
        EXPECT_TRUE(MoneyHandler::SubtractMoney(5));
        // An accepted add raises the amount and then the new balance, even for 0; a subtraction
        // raises only the balance. From 25, the refused -5 and 26 leave no entry, and taking 5
        // gives "changed 20".
        EXPECT_THAT(events, ::testing::ElementsAre("added 0", "changed 0", "added 25", "changed 25", "changed 20"));
        EXPECT_EQ(MoneyHandler::MoneyData().Value(), 20);
        // The events are static and the callbacks hold a reference to the local list, so they must
        // go before the list does.
        MoneyHandler::OnValueAdded.Clear();
        MoneyHandler::OnValueChanged.Clear();
    }
    {
        game::test::TracedEngine restart;
        restart.engine.OpenStore(path);
        EXPECT_EQ(MoneyHandler::MoneyData().Value(), 0);  // never saved
        MoneyHandler::AddMoney(7);
        MoneyHandler::SaveMoneyData();
    }
    game::test::TracedEngine again;
    again.engine.OpenStore(path);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 7);
}

// An amount that would carry the balance past the largest int is refused like a negative one:
// the balance, the events and the trace stay as they were.
TEST_F(SavedDataTest, AddingPastTheLargestBalanceIsRefused) {
    game::test::TracedEngine run;
    run.engine.OpenStore(path);
    constexpr int largest = std::numeric_limits<int>::max();
    // Added before the listener subscribes, so this amount is not counted in raised.
    ASSERT_TRUE(MoneyHandler::AddMoney(largest - 10));
    int raised = 0;
    MoneyHandler::OnValueAdded.Subscribe(nullptr, [&](int) { ++raised; });
    // Only 10 fits above the balance, so 11 is the smallest amount that must be refused.
    EXPECT_FALSE(MoneyHandler::AddMoney(11));
    EXPECT_FALSE(MoneyHandler::AddMoney(largest));
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), largest - 10);
    EXPECT_TRUE(MoneyHandler::AddMoney(10));  // exactly to the largest is fine
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), largest);
    EXPECT_EQ(raised, 1);
    MoneyHandler::OnValueAdded.Clear();
    const std::vector<nlohmann::json> adds = run.Lines("MoneyHandler");
    // One line is the opening add and the other the final 10; the two refused adds left none. In a
    // line, value is the amount and balance the total after it.
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(adds[1]["value"], 10);
    EXPECT_EQ(adds[1]["balance"], largest);
}

TEST_F(SavedDataTest, StatisticsAndSettingsPersist) {
    {
        game::test::TracedEngine run;
        run.engine.OpenStore(path);
        // Unlike money, these setters are followed by no save call and must still be there after
        // the restart.
        Statistics::SetPlayerLevel(4);
        Statistics::SetAllLevelsCompleted(true);
        Settings::SetVibrationEnabled(false);
    }
    game::test::TracedEngine run;
    run.engine.OpenStore(path);
    EXPECT_EQ(Statistics::PlayerLevel(), 4);
    EXPECT_TRUE(Statistics::AllLevelsCompleted());
    EXPECT_FALSE(Settings::VibrationEnabled());
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(run.engine.Store().GetInt("Vibration", -1), 0);
}

}  // namespace
