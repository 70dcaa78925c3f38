/*
 * Runs an engine with its store and reads back the trace lines kept in memory, to check that
 * writes and problems are recorded there. Trace and Log are static, so each test that uses them
 * clears the old lines first and restores the switches before its assertions can return early.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "tests/engine/TempFolder.h"

namespace engine {
namespace {

TEST(EngineStore, WritesAreTracedAndSurviveTheNextRun) {
    test::TempFolder folder;
    const std::string path = folder.File("progress/store.db");
    Trace::KeepInMemory(true);
    Trace::ClearLines();
    {
        // The engine lives only in this block, so it is gone before a second one opens the same
        // path.
        Engine engine;
        EXPECT_TRUE(engine.OpenStore(path));
        // One tick makes the frame counter 1, the frame expected in the traced writes.
        engine.Tick();
        engine.Store().SetInt("levelKey", 4);
        engine.Store().SetString("name", "a \"quoted\" name");
    }
    std::vector<nlohmann::json> writes;
    for (const std::string& line : Trace::Lines()) {
        nlohmann::json parsed = Trace::Parse(line);
        // Other sources trace into the same list, so only the store's lines are kept.
        if (parsed.value("source", "") == "Store") {
            writes.push_back(parsed);
        }
    }
    Trace::KeepInMemory(false);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0]["event"], "Write");
    EXPECT_EQ(writes[0]["key"], "levelKey");
    EXPECT_EQ(writes[0]["value"], 4);
    EXPECT_EQ(writes[0]["frame"], 1);
    EXPECT_EQ(writes[1]["value"], "a \"quoted\" name");

    Engine next;
    next.OpenStore(path);
    EXPECT_EQ(next.Store().GetInt("levelKey", 1), 4);
}

TEST(EngineStore, ProblemsReachTheLog) {
    test::TempFolder folder;
    // A plain file stands where a folder is needed, so no store can be created beneath it.
    const std::string blocker = folder.File("not-a-folder");
    test::TempFolder::Write(blocker, "a file where the store's folder should be");
    Log::SetQuiet(true);
    Trace::KeepInMemory(true);
    Trace::ClearLines();
    {
        Engine engine;
        EXPECT_FALSE(engine.OpenStore(blocker + "/store.db"));
        // NaN is refused with its own warning even though the store failed to open.
        engine.Store().SetFloat("volume", std::nan(""));
    }
    std::vector<std::string> logged;
    for (const std::string& line : Trace::Lines()) {
        nlohmann::json parsed = Trace::Parse(line);
        if (parsed.value("source", "") == "Log") {
            logged.push_back(parsed["level"].get<std::string>() + ": " + parsed["text"].get<std::string>());
        }
    }
    Trace::KeepInMemory(false);
    Log::SetQuiet(false);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_TRUE(logged[0].starts_with("error: store '" + blocker + "/store.db' cannot be used")) << logged[0];
    EXPECT_TRUE(logged[1].starts_with("warning: store: refused to save nan under 'volume'")) << logged[1];
}

// Without OpenStore the write is dropped, so the read returns its fallback 1 and not 3.
TEST(EngineStore, ClosedStoreGivesDefaults) {
    Engine engine;
    engine.Store().SetInt("levelKey", 3);
    EXPECT_EQ(engine.Store().GetInt("levelKey", 1), 1);
}

}  // namespace
}  // namespace engine
