#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "engine/content/ContentErrors.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/render/GameDisplay.h"
#include "game/services/MyPoliciesManager.h"
#include "tests/app/TraceLines.h"
#include "tests/engine/TempFolder.h"

namespace {

using nlohmann::json;
using ::testing::ElementsAre;

const std::filesystem::path SHIPPED = std::filesystem::path(QUIVER_SOURCE_DIR) / "content";
const std::filesystem::path INPUT = std::filesystem::path(QUIVER_TEST_DIR) / "content/scenarios/input";

// A boss level on the shipped content, headless, with its own store and an in-memory trace:
// played with scripted touches, or untouched once the consent was given.
class BossLevelsTest : public ::testing::Test {
protected:
    BossLevelsTest() {
        engine::Log::SetQuiet(true);
        engine::Trace::ClearLines();
        engine::Trace::KeepInMemory(true);
    }
    ~BossLevelsTest() override {
        display.reset();
        session.reset();
        engine::Trace::KeepInMemory(false);
        engine::Trace::ClearLines();
        engine::Log::SetQuiet(false);
    }

    void Play(const std::string& scene, const std::string& input) {
        quiver::GameSession::Options options;
        options.contentDir = SHIPPED;
        options.storeFile = store.File(scene.substr(scene.find('/') + 1) + ".db");
        options.seed = 1;
        session = std::make_unique<quiver::GameSession>(options);
        engine::ContentErrors errors;
        ASSERT_TRUE(session->Install(errors)) << errors.Format();
        if (input.empty()) {
            session->Engine().Store().SetInt(std::string(MyPoliciesManager::PRIVACY_KEY), 1);
            session->Engine().Store().SetInt(std::string(MyPoliciesManager::TERMS_KEY), 1);
        } else {
            display = engine::GameDisplay::CreateHeadless(session->Engine());
            std::string error;
            ASSERT_TRUE(display->LoadInputTimeline((INPUT / input).string(), error)) << error;
        }
        ASSERT_TRUE(session->StartScene(scene));
        for (int frame = 0; frame < 60 * 120 && !session->LevelHasEnded(); ++frame) {
            session->Engine().Tick();
            if (display) {
                display->EndFrame();
            }
        }
        ASSERT_TRUE(session->LevelHasEnded());
    }

    static std::vector<json> Lines(const std::string& source, const std::string& event) {
        return quiver::test::TraceLines(source, event);
    }
    static std::vector<std::string> Names(const std::string& source, const std::string& event) {
        std::vector<std::string> names;
        for (const json& line : Lines(source, event)) {
            names.push_back(line["name"]);
        }
        return names;
    }
    static std::vector<bool> Accepted(const std::string& boss) {
        std::vector<bool> accepted;
        for (const json& line : Lines("Boss", "Hit")) {
            if (line["name"] == boss) {
                accepted.push_back(line["accepted"]);
            }
        }
        return accepted;
    }

    // The boss's accepted hits, and the frame of the last.
    static int CountAccepted(const std::string& boss, int& lastFrame) {
        int accepted = 0;
        for (const json& hit : Lines("Boss", "Hit")) {
            if (hit["name"] == boss && hit["accepted"].get<bool>()) {
                ++accepted;
                lastFrame = hit["frame"];
            }
        }
        return accepted;
    }

    engine::test::TempFolder store;
    std::unique_ptr<quiver::GameSession> session;
    std::unique_ptr<engine::GameDisplay> display;  // Goes before the session.
};

// The giant loses his shield and then his helmet, bursts on his fifth accepted hit and ends the
// last wave: the level is won with the hero alive.
TEST_F(BossLevelsTest, GiantIsWonByAPlayerWhoAims) {
    Play("levels/Giant.json", "GiantAimed.json");
    EXPECT_EQ(Lines("GameLoop", "OnWinGame").size(), 1u);
    EXPECT_TRUE(Lines("Player", "OnDead").empty());
    EXPECT_THAT(Names("Boss", "ThrowOff"), ElementsAre("Shield", "Helmet"));
    EXPECT_THAT(Names("Boss", "Dead"), ElementsAre("Giant"));
    const std::vector<json> hits = Lines("Boss", "Hit");
    int accepted = 0;
    for (const json& hit : hits) {
        accepted += hit["accepted"].get<bool>();
    }
    EXPECT_EQ(accepted, 5);
    EXPECT_EQ(Lines("Boss", "Dead")[0]["frame"], hits.back()["frame"]);  // the fifth accepted hit kills
}

// The helicopter shows its left gunner, then its right one, and takes hits only once it faces
// the hero; the third drops it and it explodes once: the level is won with the hero alive.
TEST_F(BossLevelsTest, HelicopterIsWonByAPlayerWhoAims) {
    Play("levels/Helicopter.json", "HelicopterAimed.json");
    EXPECT_EQ(Lines("GameLoop", "OnWinGame").size(), 1u);
    EXPECT_TRUE(Lines("Player", "OnDead").empty());
    std::vector<std::string> phases;
    for (const json& line : Lines("Boss", "Phase")) {
        phases.push_back(line["phase"]);
    }
    EXPECT_THAT(phases, ElementsAre("climb", "left gunner", "right gunner", "vulnerable", "falling"));
    const int vulnerable = Lines("Boss", "Phase")[3]["frame"];
    int accepted = 0;
    for (const json& hit : Lines("Boss", "Hit")) {
        if (hit["frame"].get<int>() < vulnerable) {
            EXPECT_FALSE(hit["accepted"].get<bool>()) << hit.dump();  // arrows on the hull while it is closed
        }
        accepted += hit["accepted"].get<bool>();
    }
    EXPECT_EQ(accepted, 3);
    EXPECT_EQ(Names("Boss", "Dead"), std::vector<std::string>{"Helicopter"});
    std::vector<std::string> dead = Names("Aggressor", "OnDead");
    EXPECT_THAT(std::vector<std::string>(dead.end() - 3, dead.end()),
                ElementsAre("Left Gunner", "Right Gunner", "Helicopter"));
}

// Three accepted hits on the car or its driver end the last wave: the damaged model, then the
// smoke, then the blast, and the level is won with the hero alive.
TEST_F(BossLevelsTest, ArmouredCarIsWonByAPlayerWhoAims) {
    Play("levels/ArmouredCar.json", "ArmouredCarAimed.json");
    EXPECT_EQ(Lines("GameLoop", "OnWinGame").size(), 1u);
    EXPECT_TRUE(Lines("Player", "OnDead").empty());
    int last = 0;
    EXPECT_EQ(CountAccepted("Armoured Car", last), 3);
    EXPECT_EQ(Lines("BossCar", "ChangeModel").size(), 1u);
    EXPECT_EQ(Lines("BossCar", "Smoke").size(), 1u);
    const std::vector<json> dead = Lines("Boss", "Dead");
    ASSERT_EQ(dead.size(), 1u);
    EXPECT_EQ(dead[0]["frame"], last) << "the third accepted hit kills";
    EXPECT_FALSE(Lines("BossShoot", "Shot").empty()) << "the cannon fired at the hero";
}

// The tank takes no hit while it drives; once stopped, five accepted hits blow it up and the
// level is won with the hero alive.
TEST_F(BossLevelsTest, TankIsWonByAPlayerWhoAims) {
    Play("levels/Tank.json", "TankAimed.json");
    EXPECT_EQ(Lines("GameLoop", "OnWinGame").size(), 1u);
    EXPECT_TRUE(Lines("Player", "OnDead").empty());
    const std::vector<json> phases = Lines("Boss", "Phase");
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_EQ(phases[1]["phase"], "fight");
    const int fight = phases[1]["frame"];
    for (const json& hit : Lines("Boss", "Hit")) {
        if (hit["frame"].get<int>() < fight) {
            EXPECT_FALSE(hit["accepted"].get<bool>()) << hit.dump();
        }
    }
    int last = 0;
    EXPECT_EQ(CountAccepted("Tank", last), 5);
    EXPECT_EQ(Lines("Boss", "Dead").at(0)["frame"], last);
    EXPECT_EQ(Lines("TankPart", "Crush").at(0)["object"], "Roadside Dynamite");
}

// Nobody touching the screen loses each boss level to enemy fire.
TEST_F(BossLevelsTest, AnUntouchedBossLevelIsLost) {
    for (const char* scene :
         {"levels/Giant.json", "levels/Helicopter.json", "levels/ArmouredCar.json", "levels/Tank.json"}) {
        SCOPED_TRACE(scene);
        engine::Trace::ClearLines();
        Play(scene, "");
        EXPECT_EQ(Lines("GameLoop", "OnLoseGame").size(), 1u);
        EXPECT_EQ(Lines("Player", "Hit").back()["health"], 0);
        display.reset();
        session.reset();
    }
}

}  // namespace
