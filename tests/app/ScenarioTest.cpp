#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/render/GameDisplay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameLoop.h"
#include "game/services/MyAdsManager.h"
#include "tests/engine/TempFolder.h"

namespace {

using nlohmann::json;

const std::filesystem::path SHIPPED = std::filesystem::path(QUIVER_SOURCE_DIR) / "content";
const std::filesystem::path SCENARIOS = std::filesystem::path(QUIVER_TEST_DIR) / "content/scenarios";

// The game on real content, headless, with its own store and an in-memory trace.
class ScenarioTest : public ::testing::Test {
protected:
    ScenarioTest() {
        engine::Log::SetQuiet(true);
        engine::Trace::ClearLines();
        engine::Trace::KeepInMemory(true);
    }
    ~ScenarioTest() override {
        session.reset();
        engine::Trace::KeepInMemory(false);
        engine::Trace::ClearLines();
        engine::Log::SetQuiet(false);
    }

    quiver::GameSession& Start(const std::filesystem::path& content, int storedLevelIndex = -1) {
        quiver::GameSession::Options options;
        options.contentDir = content;
        options.storeFile = store.File("store.db");
        options.seed = 1;
        session = std::make_unique<quiver::GameSession>(options);
        if (storedLevelIndex >= 0) {
            session->Engine().Store().SetInt("levelIdKey", storedLevelIndex);
        }
        engine::ContentErrors errors;
        EXPECT_TRUE(session->Install(errors)) << errors.Format();
        return *session;
    }

    // Frames run until the level is decided, or -1 after `limit` frames.
    int RunUntilEnd(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            session->Engine().Tick();
            if (session->LevelHasEnded()) {
                return frame;
            }
        }
        return -1;
    }

    // "source/event" of each trace line of the given sources, in order.
    static std::vector<std::string> Events(std::initializer_list<std::string> sources) {
        std::vector<std::string> found;
        for (const std::string& line : engine::Trace::Lines()) {
            const json parsed = engine::Trace::Parse(line);
            const std::string source = parsed.value("source", "");
            if (std::find(sources.begin(), sources.end(), source) != sources.end()) {
                std::string entry = source + "/" + parsed.value("event", "");
                if (parsed.contains("index")) {
                    entry += " " + std::to_string(parsed["index"].get<int>());
                }
                found.push_back(entry);
            }
        }
        return found;
    }
    static std::vector<json> Lines(const std::string& source, const std::string& event) {
        std::vector<json> found;
        for (const std::string& line : engine::Trace::Lines()) {
            json parsed = engine::Trace::Parse(line);
            if (parsed.value("source", "") == source && parsed.value("event", "") == event) {
                found.push_back(std::move(parsed));
            }
        }
        return found;
    }

    engine::test::TempFolder store;
    std::unique_ptr<quiver::GameSession> session;
};

TEST_F(ScenarioTest, AFreshGameWalksTheFirstLevelWaveByWaveAndWins) {
    Start(SHIPPED).Engine().Scenes().LoadScene(0);
    ASSERT_GT(RunUntilEnd(60 * 60), 0);
    const auto loaded = Lines("SceneManager", "SceneLoaded");
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[2]["path"], "levels/Level1.json");
    EXPECT_THAT(Events({"Wave", "GameLoop", "Player"}),
                ::testing::ElementsAre("GameLoop/OnStartGame",  //
                                       "Wave/OnActiveWave 0", "Wave/OnWaveClear 0", "Wave/OnNextWave 0",
                                       "Player/OnStartMoving",  //
                                       "Wave/OnActiveWave 1", "Wave/OnWaveClear 1", "Wave/OnNextWave 1",
                                       "Player/OnStartMoving",  // sent on before he reached the point
                                       "Wave/OnActiveWave 2", "Wave/OnWaveClear 2", "Wave/OnNextWave 2",
                                       "Player/OnStartMoving",  //
                                       "Wave/OnActiveWave 3", "Wave/OnWaveClear 3", "Wave/OnNextWave 3",
                                       "GameLoop/OnWinGame", "GameLoop/OnEndGame",
                                       "Player/OnEndMoving"));  // the win stops him short of the finish
    // The hero really walked: each station is activated once he is within 7 m of it.
    const auto starts = Lines("Wave", "OnActiveWave");
    EXPECT_GT(starts[3]["time"].get<double>() - starts[1]["time"].get<double>(), 8.0);
}

TEST_F(ScenarioTest, TheRunAfterAWinStartsOnTheNextLevel) {
    Start(SHIPPED).Engine().Scenes().LoadScene(0);
    ASSERT_GT(RunUntilEnd(60 * 60), 0);  // the game ends on the win screen, before any continue
    session.reset();
    engine::Trace::ClearLines();
    Start(SHIPPED).Engine().Scenes().LoadScene(0);
    ASSERT_GT(RunUntilEnd(60 * 60), 0);
    const auto load = Lines("LoadSystem", "LoadLevel").at(0);
    EXPECT_EQ(load["scene"], "levels/Level2.json");
    EXPECT_EQ(load["level"], 2);
}

TEST_F(ScenarioTest, TheStoredLevelIsTheOnePlayed) {
    Start(SHIPPED, 1).Engine().Scenes().LoadScene(0);
    ASSERT_GT(RunUntilEnd(60 * 60), 0);
    EXPECT_EQ(Lines("LoadSystem", "LoadLevel").at(0)["scene"], "levels/Level2.json");
    EXPECT_EQ(Lines("Wave", "OnActiveWave").size(), 4u);
    EXPECT_EQ(Lines("GameLoop", "OnWinGame").size(), 1u);
}

TEST_F(ScenarioTest, ASingleImmediateStartWaveIsWonTwoFramesAfterTheStartWithoutWalking) {
    Start(SCENARIOS).Engine().Scenes().LoadScene("levels/OneWave.json");
    ASSERT_GT(RunUntilEnd(60), 0);
    const int started = Lines("GameLoop", "OnStartGame").at(0)["frame"];
    const int won = Lines("GameLoop", "OnWinGame").at(0)["frame"];
    EXPECT_EQ(won - started, 2);
    EXPECT_TRUE(Lines("Player", "OnStartMoving").empty());
}

// Scripted fingers go through the input system to the user interface: a tap on the button clicks
// it, a tap beside it does not.
TEST_F(ScenarioTest, FingersReachTheUserInterface) {
    quiver::GameSession& game = Start(SCENARIOS);
    std::unique_ptr<engine::GameDisplay> display = engine::GameDisplay::CreateHeadless(game.Engine());
    std::string error;
    ASSERT_TRUE(display->LoadInputTimeline((SCENARIOS / "ui/TapMiddle.json").string(), error)) << error;
    game.Engine().Scenes().LoadScene("ui/Button.json");
    for (int frame = 0; frame < 12; ++frame) {
        game.Engine().Tick();
        display->EndFrame();
    }
    const auto clicks = Lines("Ui", "Click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["object"], "Go");
    display.reset();
}

// The consent pop-up comes up on a fresh store, its link goes to the browser (none headless), the
// accept button stores both consents and closes it, and it never comes back.
TEST_F(ScenarioTest, ConsentIsAskedOnceAndKept) {
    quiver::GameSession& game = Start(SHIPPED);
    std::unique_ptr<engine::GameDisplay> display = engine::GameDisplay::CreateHeadless(game.Engine());
    std::string error;
    ASSERT_TRUE(display->LoadInputTimeline((SCENARIOS / "ui/Consent.json").string(), error)) << error;
    game.Engine().Scenes().LoadScene(0);
    for (int frame = 0; frame < 10; ++frame) {
        game.Engine().Tick();
        display->EndFrame();
    }
    EXPECT_EQ(Lines("MyPoliciesManager", "Shown").size(), 1u);
    const auto links = Lines("Links", "Open");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]["url"], "https://quiver-game.example/privacy");
    EXPECT_EQ(Lines("MyPoliciesManager", "Accepted").size(), 1u);
    EXPECT_EQ(game.Engine().Store().GetInt("PrivacyPolicyAccepted"), 1);
    EXPECT_EQ(game.Engine().Store().GetInt("TermOfServiceAccepted"), 1);
    EXPECT_EQ(game.Engine().Scenes().FindGameObject("Policy Popup(Clone)"), nullptr);
    display.reset();
    session.reset();

    engine::Trace::ClearLines();
    Start(SHIPPED).Engine().Scenes().LoadScene(0);
    for (int frame = 0; frame < 5; ++frame) {
        session->Engine().Tick();
    }
    EXPECT_TRUE(Lines("MyPoliciesManager", "Shown").empty());
}

// The local interstitial is a full-screen stand-in the player closes; its request is answered then,
// once.
TEST_F(ScenarioTest, TheInterstitialPlaceholderIsClosedByThePlayer) {
    Start(SHIPPED).Engine().Scenes().LoadScene(0);
    for (int frame = 0; frame < 61 * 60; ++frame) {
        session->Engine().Tick();
    }
    int answered = 0;
    MyAdsManager::InterstitialShow([&answered] { ++answered; }, "default");
    session->Engine().Tick();
    engine::GameObject* placeholder = session->Engine().Scenes().FindGameObject("Ad Placeholder(Clone)");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(answered, 0);
    engine::GameObject* close = session->Engine().Scenes().FindGameObject("Ad Placeholder(Clone)/Close");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->Press();
    session->Engine().Tick();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(session->Engine().Scenes().FindGameObject("Ad Placeholder(Clone)"), nullptr);
    EXPECT_EQ(Lines("MyAdsManager", "InterstitialClosed").size(), 1u);
}

// A finger held on the range and swept right, then left: the bow fires by itself at each board
// under the crosshair, every board is hit, the level is won, and nothing fires after that.
TEST_F(ScenarioTest, ATouchAndDragOnTheRangeHitsEveryTargetAndStopsAtTheEnd) {
    quiver::GameSession& game = Start(SHIPPED);
    std::unique_ptr<engine::GameDisplay> display = engine::GameDisplay::CreateHeadless(game.Engine());
    std::string error;
    ASSERT_TRUE(display->LoadInputTimeline((SCENARIOS / "input/RangeSweep.json").string(), error)) << error;
    game.Engine().Scenes().LoadScene("levels/Range.json");
    int ended = -1;
    for (int frame = 1; frame <= 60 * 20 && ended < 0; ++frame) {
        game.Engine().Tick();
        display->EndFrame();
        if (game.LevelHasEnded()) {
            ended = frame;
        }
    }
    ASSERT_GT(ended, 0);
    for (int frame = 0; frame < 120; ++frame) {  // a little longer: nothing more may fire
        game.Engine().Tick();
        display->EndFrame();
    }
    std::vector<std::string> hit;
    for (const auto& contact : Lines("Arrow", "Contact")) {
        if (contact["damageable"] == true) {
            hit.push_back(contact["object"]);
        }
    }
    EXPECT_THAT(hit, ::testing::UnorderedElementsAre("Left", "Middle", "Right"));
    // Beaten boards lie down.
    const engine::GameObject* middle = game.Engine().Scenes().FindGameObject("Waves/Targets/Middle");
    ASSERT_NE(middle, nullptr);
    EXPECT_NEAR(middle->GetTransform().LocalEulerAngles().x, 275.0f, 1.0f);
    const int won = Lines("GameLoop", "OnWinGame").at(0)["frame"];
    for (const auto& shot : Lines("PlayerShoot", "Shot")) {
        EXPECT_LT(shot["frame"].get<int>(), won);
    }
    display.reset();
}

// The whole loop of a win: the win screen comes up 1.5 s after the win, showing the level just won;
// its button (no interstitial is due yet) fades to the next level, which loads once.
TEST_F(ScenarioTest, TheWinScreenLeadsToTheNextLevel) {
    quiver::GameSession& game = Start(SHIPPED);
    game.Engine().Scenes().LoadScene(0);
    const int won = RunUntilEnd(60 * 60);
    ASSERT_GT(won, 0);
    for (int frame = 0; frame < 95; ++frame) {
        game.Engine().Tick();
    }
    ASSERT_EQ(Lines("ScreenPresenter", "ShowScreen").size(), 1u);
    EXPECT_EQ(Lines("ScreenPresenter", "ShowScreen")[0]["screen"], "WinScreen");
    engine::GameObject* screen = game.Engine().Scenes().FindGameObject("WinScreen(Clone)");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(game.Engine().Scenes().FindGameObject("WinScreen(Clone)/Level")->GetComponent<engine::Text>()->GetText(),
              "LEVEL 1");
    engine::Button* button = game.Engine().Scenes().FindGameObject("WinScreen(Clone)/Button")->GetComponent<engine::Button>();
    for (int frame = 0; frame < 60; ++frame) {  // the button pops in on real time
        game.Engine().Tick();
    }
    button->Press();
    button->Press();  // a second tap does nothing more
    for (int frame = 0; frame < 30; ++frame) {
        game.Engine().Tick();
    }
    const auto loads = Lines("LoadSystem", "LoadLevel");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1]["scene"], "levels/Level2.json");
    EXPECT_EQ(loads[1]["level"], 2);
    EXPECT_EQ(Lines("MyAnalyticsManager", "LevelWin").size(), 1u);
    EXPECT_EQ(game.Engine().Scenes().ActiveScene().Path(), "levels/Level2.json");
}

// A loss: the lose screen's button fades to the same level again, with the same number.
TEST_F(ScenarioTest, TheLoseScreenReplaysTheLevel) {
    quiver::GameSession& game = Start(SHIPPED);
    game.Engine().Scenes().LoadScene(0);
    for (int frame = 0; frame < 120; ++frame) {
        game.Engine().Tick();
    }
    GameLoop::Instance()->LoseGame();  // as the hero's death does
    ASSERT_GT(RunUntilEnd(60), 0);
    EXPECT_EQ(Lines("GameLoop", "OnLoseGame").size(), 1u);
    for (int frame = 0; frame < 95 + 60; ++frame) {
        game.Engine().Tick();
    }
    engine::GameObject* button = game.Engine().Scenes().FindGameObject("LoseScreen(Clone)/Button");
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->Press();
    for (int frame = 0; frame < 30; ++frame) {
        game.Engine().Tick();
    }
    const auto loads = Lines("LoadSystem", "LoadLevel");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1]["scene"], "levels/Level1.json");
    EXPECT_EQ(loads[1]["level"], 1);
    EXPECT_EQ(game.Engine().Scenes().ActiveScene().Path(), "levels/Level1.json");
    EXPECT_TRUE(GameLoop::Instance()->IsActivePlay());
}

}  // namespace

