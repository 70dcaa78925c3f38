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
using quiver::test::TraceLines;

const std::filesystem::path SHIPPED = std::filesystem::path(QUIVER_SOURCE_DIR) / "content";
const std::filesystem::path INPUT = std::filesystem::path(QUIVER_TEST_DIR) / "content/scenarios/input";

// The armoured car's and the tank's levels on the shipped content, headless, with their own
// store and an in-memory trace: played with scripted touches, or untouched once the consent was
// given.
class GroundBossLevelsTest : public ::testing::Test {
protected:
    GroundBossLevelsTest() {
        engine::Log::SetQuiet(true);
        engine::Trace::ClearLines();
        engine::Trace::KeepInMemory(true);
    }
    ~GroundBossLevelsTest() override {
        Stop();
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
    void Stop() {
        display.reset();
        session.reset();
    }
    // The boss's accepted hits, and the frame of the last.
    static int Accepted(const std::string& boss, int& lastFrame) {
        int accepted = 0;
        for (const json& hit : TraceLines("Boss", "Hit")) {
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

// Three accepted hits on the car or its driver end the last wave: the damaged model, then the
// smoke, then the blast, and the level is won with the hero alive.
TEST_F(GroundBossLevelsTest, ArmouredCarIsWonByAPlayerWhoAims) {
    Play("levels/ArmouredCar.json", "ArmouredCarAimed.json");
    EXPECT_EQ(TraceLines("GameLoop", "OnWinGame").size(), 1u);
    EXPECT_TRUE(TraceLines("Player", "OnDead").empty());
    int last = 0;
    EXPECT_EQ(Accepted("Armoured Car", last), 3);
    EXPECT_EQ(TraceLines("BossCar", "ChangeModel").size(), 1u);
    EXPECT_EQ(TraceLines("BossCar", "Smoke").size(), 1u);
    const std::vector<json> dead = TraceLines("Boss", "Dead");
    ASSERT_EQ(dead.size(), 1u);
    EXPECT_EQ(dead[0]["frame"], last) << "the third accepted hit kills";
    EXPECT_FALSE(TraceLines("BossShoot", "Shot").empty()) << "the cannon fired at the hero";
}

// The tank takes no hit while it drives; once stopped, five accepted hits blow it up and the
// level is won with the hero alive.
TEST_F(GroundBossLevelsTest, TankIsWonByAPlayerWhoAims) {
    Play("levels/Tank.json", "TankAimed.json");
    EXPECT_EQ(TraceLines("GameLoop", "OnWinGame").size(), 1u);
    EXPECT_TRUE(TraceLines("Player", "OnDead").empty());
    const std::vector<json> phases = TraceLines("Boss", "Phase");
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_EQ(phases[1]["phase"], "fight");
    const int fight = phases[1]["frame"];
    for (const json& hit : TraceLines("Boss", "Hit")) {
        if (hit["frame"].get<int>() < fight) {
            EXPECT_FALSE(hit["accepted"].get<bool>()) << hit.dump();
        }
    }
    int last = 0;
    EXPECT_EQ(Accepted("Tank", last), 5);
    EXPECT_EQ(TraceLines("Boss", "Dead").at(0)["frame"], last);
    EXPECT_EQ(TraceLines("TankPart", "Crush").at(0)["object"], "Roadside Dynamite");
}

// Nobody touching the screen loses each of the two levels to enemy fire.
TEST_F(GroundBossLevelsTest, AnUntouchedLevelIsLost) {
    for (const char* scene : {"levels/ArmouredCar.json", "levels/Tank.json"}) {
        SCOPED_TRACE(scene);
        engine::Trace::ClearLines();
        Play(scene, "");
        EXPECT_EQ(TraceLines("GameLoop", "OnLoseGame").size(), 1u);
        EXPECT_EQ(TraceLines("Player", "Hit").back()["health"], 0);
        Stop();
    }
}

}  // namespace
