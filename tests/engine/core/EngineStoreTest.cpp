#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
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
        Engine engine;
        EXPECT_TRUE(engine.OpenStore(path));
        engine.Tick();
        engine.Store().SetInt("levelKey", 4);
        engine.Store().SetString("name", "a \"quoted\" name");
    }
    std::vector<nlohmann::json> writes;
    for (const std::string& line : Trace::Lines()) {
        nlohmann::json parsed = Trace::Parse(line);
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

TEST(EngineStore, ClosedStoreGivesDefaults) {
    Engine engine;
    engine.Store().SetInt("levelKey", 3);
    EXPECT_EQ(engine.Store().GetInt("levelKey", 1), 1);
}

}  // namespace
}  // namespace engine
