#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/render/GameDisplay.h"
#include "game/services/MyPoliciesManager.h"
#include "tests/app/TraceLines.h"
#include "tests/engine/TempFolder.h"

namespace {

using nlohmann::json;

const std::filesystem::path SHIPPED = std::filesystem::path(QUIVER_SOURCE_DIR) / "content";
const std::filesystem::path SCENARIOS = std::filesystem::path(QUIVER_TEST_DIR) / "content/scenarios";
constexpr int LEVEL1 = 1;
// The health bar's full width in the shipped HUD.
constexpr float FULL_BAR = 464.0f;

// The HUD of a shipped level, headless, with its own store and an in-memory trace.
class HudScenarioTest : public ::testing::Test {
protected:
    HudScenarioTest() {
        engine::Log::SetQuiet(true);
        engine::Trace::ClearLines();
        engine::Trace::KeepInMemory(true);
    }
    ~HudScenarioTest() override {
        display.reset();
        session.reset();
        engine::Trace::KeepInMemory(false);
        engine::Trace::ClearLines();
        engine::Log::SetQuiet(false);
    }

    // Level 1 from the start-up scene; with `input` scripted touches (the first accepts the
    // consent pop-up), without them a store where it was accepted before.
    void StartLevel1(const std::string& input = "") {
        quiver::GameSession::Options options;
        options.contentDir = SHIPPED;
        options.storeFile = store.File("store.db");
        options.seed = 1;
        session = std::make_unique<quiver::GameSession>(options);
        session->Engine().Store().SetInt("levelIdKey", LEVEL1);
        engine::ContentErrors errors;
        ASSERT_TRUE(session->Install(errors)) << errors.Format();
        if (input.empty()) {
            session->Engine().Store().SetInt(std::string(MyPoliciesManager::PRIVACY_KEY), 1);
            session->Engine().Store().SetInt(std::string(MyPoliciesManager::TERMS_KEY), 1);
        } else {
            display = engine::GameDisplay::CreateHeadless(session->Engine());
            std::string error;
            ASSERT_TRUE(display->LoadInputTimeline((SCENARIOS / "input" / input).string(), error)) << error;
        }
        session->Engine().Scenes().LoadScene(0);
    }
    void Run(int frames, bool untilEnd) {
        for (int frame = 0; frame < frames; ++frame) {
            session->Engine().Tick();
            if (display) {
                display->EndFrame();
            }
            if (untilEnd && session->LevelHasEnded()) {
                return;
            }
        }
    }
    static std::vector<json> Lines(const std::string& source, const std::string& event) {
        return quiver::test::TraceLines(source, event);
    }

    engine::test::TempFolder store;
    std::unique_ptr<quiver::GameSession> session;
    std::unique_ptr<engine::GameDisplay> display;  // Goes before the session.
};

// Nobody touches the screen: each of the gunner's five hits shortens the health bar by a fifth
// (3 of 5 is 60 % of it) down to empty.
TEST_F(HudScenarioTest, TheHealthBarFallsWithEachHit) {
    StartLevel1();
    Run(60 * 90, true);
    ASSERT_TRUE(session->LevelHasEnded());
    std::vector<int> health;
    std::vector<float> widths;
    for (const json& line : Lines("PlayerUI", "Health")) {
        health.push_back(line["value"]);
        widths.push_back(line["width"]);
    }
    EXPECT_THAT(health, ::testing::ElementsAre(5, 4, 3, 2, 1, 0));
    ASSERT_EQ(widths.size(), 6u);
    EXPECT_FLOAT_EQ(widths[0], FULL_BAR);
    EXPECT_NEAR(widths[2], 0.6f * FULL_BAR, 1e-3f);
    EXPECT_FLOAT_EQ(widths[5], 0.0f);
}

// A player who aims: the crosshair turns to its on-target picture when the aim rests on an enemy
// and back when it leaves, always by turns, first on.
TEST_F(HudScenarioTest, TheCrosshairSwitchesOnTarget) {
    StartLevel1("Level1Aimed.json");
    Run(60 * 90, true);
    const std::vector<json> states = Lines("AimUI", "State");
    ASSERT_GE(states.size(), 6u);
    for (size_t i = 0; i < states.size(); ++i) {
        EXPECT_EQ(states[i]["on"], i % 2 == 0) << i;
    }
}

// At the gate the gunner is in view and has no pointer; turning the view away from him puts one
// on the screen's edge.
TEST_F(HudScenarioTest, AnEnemyOutOfViewGetsAPointer) {
    StartLevel1("Level1LookAway.json");
    Run(400, false);
    std::vector<int> counts;
    for (const json& line : Lines("TargetPointer", "Show")) {
        counts.push_back(line["count"]);
    }
    EXPECT_THAT(counts, ::testing::ElementsAre(0, 1));
    // The view turned right: the pointer sits on the left border and its picture points left.
    const engine::Transform& pointers = session->Engine().Scenes().FindGameObject("Hud/Pointers")->GetTransform();
    const engine::Transform* shown = nullptr;
    for (size_t i = 0; i < pointers.ChildCount(); ++i) {
        if (pointers.GetChild(i).GetGameObject().ActiveSelf()) {
            shown = &pointers.GetChild(i);
        }
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_LT(shown->Position().x, 60.0f);
    const glm::vec3 pointing = shown->Rotation() * glm::vec3(0, 1, 0);
    EXPECT_LT(pointing.x, -0.9f);
}

}  // namespace
