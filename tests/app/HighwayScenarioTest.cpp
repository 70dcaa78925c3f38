#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/render/GameDisplay.h"
#include "game/services/MyPoliciesManager.h"
#include "tests/app/TraceLines.h"
#include "tests/engine/TempFolder.h"

namespace {

using nlohmann::json;
using quiver::test::TraceLines;

const std::filesystem::path SHIPPED = std::filesystem::path(QUIVER_SOURCE_DIR) / "content";
const std::filesystem::path SCENARIOS = std::filesystem::path(QUIVER_TEST_DIR) / "content/scenarios";
constexpr int MINUTES = 60 * 60;

// The highway on the shipped content, headless, from a fresh store.
class HighwayScenarioTest : public ::testing::Test {
protected:
    HighwayScenarioTest() {
        engine::Log::SetQuiet(true);
        engine::Trace::ClearLines();
        engine::Trace::KeepInMemory(true);
        quiver::GameSession::Options options;
        options.contentDir = SHIPPED;
        options.storeFile = store.File("store.db");
        options.seed = 1;
        session = std::make_unique<quiver::GameSession>(options);
        engine::ContentErrors errors;
        EXPECT_TRUE(session->Install(errors)) << errors.Format();
    }
    ~HighwayScenarioTest() override {
        display.reset();
        session.reset();
        engine::Trace::KeepInMemory(false);
        engine::Trace::ClearLines();
        engine::Log::SetQuiet(false);
    }

    void Script(const std::string& input) {
        display = engine::GameDisplay::CreateHeadless(session->Engine());
        std::string error;
        ASSERT_TRUE(display->LoadInputTimeline((SCENARIOS / "input" / input).string(), error)) << error;
    }
    void AcceptedEarlier() {
        session->Engine().Store().SetInt(std::string(MyPoliciesManager::PRIVACY_KEY), 1);
        session->Engine().Store().SetInt(std::string(MyPoliciesManager::TERMS_KEY), 1);
    }
    int RunUntilEnd(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            session->Engine().Tick();
            if (display) {
                display->EndFrame();
            }
            if (session->LevelHasEnded()) {
                return frame;
            }
        }
        return -1;
    }
    static std::vector<std::string> Names(const std::string& source, const std::string& event, const char* field) {
        std::vector<std::string> names;
        for (const json& line : TraceLines(source, event)) {
            names.push_back(line.value(field, ""));
        }
        return names;
    }

    engine::test::TempFolder store;
    std::unique_ptr<quiver::GameSession> session;
    std::unique_ptr<engine::GameDisplay> display;  // Goes before the session.
};

// A player who aims: the weapon choice sends the first two cars, each car that blows up makes
// room for the next, in the wave's order and the boss car last; every car is wrecked, every rider
// dies, and the level is won with the hero alive. The road goes round its stretches meanwhile.
TEST_F(HighwayScenarioTest, APlayerWhoAimsWrecksEveryCarAndWins) {
    Script("HighwayAimed.json");
    ASSERT_TRUE(session->StartScene("levels/Highway.json"));
    ASSERT_GT(RunUntilEnd(2 * MINUTES), 0);
    EXPECT_EQ(TraceLines("GameLoop", "OnWinGame").size(), 1u);
    EXPECT_TRUE(TraceLines("Player", "OnDead").empty());

    const auto choice = TraceLines("WeaponShop", "Choose");
    const auto sent = TraceLines("CarWave", "Send");
    ASSERT_EQ(choice.size(), 1u);
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[0]["frame"], choice[0]["frame"]);
    EXPECT_EQ(sent[1]["frame"], choice[0]["frame"]);
    EXPECT_THAT(Names("CarWave", "Send", "car"),
                ::testing::ElementsAre("Red Car", "Blue Car", "Red Car 2", "Blue Car 2", "Red Car 3", "Boss Car"));
    EXPECT_THAT(Names("RoadCar", "Explode", "name"),
                ::testing::UnorderedElementsAre("Red Car", "Blue Car", "Red Car 2", "Blue Car 2", "Red Car 3", "Boss Car"));
    // Six cars of a driver and two gunners each.
    EXPECT_EQ(TraceLines("Enemy", "OnDead").size(), 18u);
    // Replacements come as cars blow up: every later send shares its frame with an explosion.
    const auto explosions = TraceLines("RoadCar", "Explode");
    for (size_t i = 2; i < sent.size(); ++i) {
        EXPECT_TRUE(std::any_of(explosions.begin(), explosions.end(),
                                [&](const json& blast) { return blast["frame"] == sent[i]["frame"]; }))
            << sent[i]["car"];
    }
    EXPECT_GE(TraceLines("RoadMove", "Recycle").size(), 5u);
    EXPECT_FALSE(TraceLines("RoadCarShoot", "Shot").empty());
}

// Nobody aims: the bow is chosen, the cars come up and their gunners and the boss car's guns shoot
// the hero down; no car is wrecked and no rider of a waiting car ever turns to fight.
TEST_F(HighwayScenarioTest, AnUntouchedHighwayIsLostToTheGunners) {
    AcceptedEarlier();
    Script("HighwayChooseOnly.json");
    ASSERT_TRUE(session->StartScene("levels/Highway.json"));
    ASSERT_GT(RunUntilEnd(2 * MINUTES), 0);
    EXPECT_EQ(TraceLines("GameLoop", "OnLoseGame").size(), 1u);
    EXPECT_EQ(TraceLines("Player", "Hit").back()["health"], 0);
    EXPECT_TRUE(TraceLines("RoadCar", "Explode").empty());
    EXPECT_EQ(TraceLines("CarWave", "Send").size(), 2u);
    // Only the gunners of the two cars that came up beside the truck.
    EXPECT_EQ(TraceLines("Enemy", "StartAggro").size(), 4u);
    for (const json& aggro : TraceLines("Enemy", "StartAggro")) {
        EXPECT_THAT(aggro["name"].get<std::string>(), ::testing::StartsWith("Gunner"));
    }
}

}  // namespace
