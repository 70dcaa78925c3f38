/*
 * Checks that a level's start, win and loss each take effect once and raise their events in a
 * fixed order. The fixture loads a scene with a GameLoop and a LevelWatcher, ticks one frame and
 * keeps pointers to both. Tests then drive the loop and compare the watcher's list of strings with
 * the whole expected sequence, while analytics and vibration are read from the lines the traced
 * engine recorded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/GameLoop.h"
#include "tests/game/GameTestSupport.h"

namespace {

using ::testing::ElementsAre;

// Notes the level events with the flags each listener sees.
class LevelWatcher : public engine::Component {
    QUIVER_COMPONENT(LevelWatcher)

public:
    std::vector<std::string> seen;

protected:
    void Awake() override {
        GameLoop* loop = GameLoop::Instance();
        loop->OnStartGame.Subscribe(this, [this] { seen.push_back("start"); });
        loop->OnWinGame.Subscribe(this, [this] { seen.push_back("win"); });
        loop->OnLoseGame.Subscribe(this, [this] { seen.push_back("lose"); });
        // The flags are read inside the callback, so the string shows what was already set when
        // the end was raised: a win gives "end active=0 win=1".
        loop->OnEndGame.Subscribe(this, [this, loop] {
            seen.push_back(std::string("end active=") + (loop->IsActivePlay() ? "1" : "0") +
                           " win=" + (loop->IsWinGame() ? "1" : "0"));
        });
    }
};

class GameLoopTest : public ::testing::Test {
protected:
    GameLoopTest() {
        run.engine.Scenes().RegisterScene("scenes/Level3.json", [](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            scene.CreateGameObject("watcher").AddComponent<LevelWatcher>();
            return true;
        });
        run.engine.Scenes().LoadScene("scenes/Level3.json");
        // The requested scene comes up and the level starts within this tick, so the lookups must
        // follow it, and every test begins with "start" already in the list.
        run.engine.Tick();
        loop = GameLoop::Instance();
        watcher = run.engine.Scenes().FindFirstObjectOfType<LevelWatcher>();
    }

    game::test::TracedEngine run;
    GameLoop* loop = nullptr;
    LevelWatcher* watcher = nullptr;
};

TEST_F(GameLoopTest, StartsOnceBeforeTheFirstFrameAndReportsTheLevel) {
    EXPECT_TRUE(loop->IsStartedGame());
    EXPECT_TRUE(loop->IsActivePlay());
    // A second start on a running level has to be ignored: one "start" and one LevelStart line
    // remain.
    loop->StartGame();
    EXPECT_THAT(watcher->seen, ElementsAre("start"));
    const auto starts = run.Lines("MyAnalyticsManager");
    std::vector<nlohmann::json> levelStarts;
    for (const auto& line : starts) {
        if (line["event"] == "LevelStart") {
            levelStarts.push_back(line);
        }
    }
    ASSERT_EQ(levelStarts.size(), 1u);
    // The level name is the scene path without folder and extension: "scenes/Level3.json" gives
    // "Level3".
    EXPECT_EQ(levelStarts[0]["args"], nlohmann::json::array({"Level3", "default", "easy"}));
    EXPECT_EQ(run.engine.GetTime().TargetFrameRate(), 60);
}

TEST_F(GameLoopTest, WinRaisesWinThenEndAndIsFinal) {
    loop->WinGame();
    loop->LoseGame();
    loop->WinGame();
    // ElementsAre matches the complete list, so a "lose" or a second "win" from the two late calls
    // would fail here.
    EXPECT_THAT(watcher->seen, ElementsAre("start", "win", "end active=0 win=1"));
    EXPECT_FALSE(loop->IsActivePlay());
    EXPECT_TRUE(loop->IsWinGame());
    run.engine.Tick();
    const auto pulses = run.Lines("MyVibration");
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_EQ(pulses[0]["type"], "Selection");
}

TEST_F(GameLoopTest, LossRaisesEndThenLoseAndIsFinal) {
    loop->LoseGame();
    loop->WinGame();
    // A loss raises its own event after the end, the reverse of a win, so listeners cannot rely on
    // one order for both.
    EXPECT_THAT(watcher->seen, ElementsAre("start", "end active=0 win=0", "lose"));
    EXPECT_FALSE(loop->IsWinGame());
    run.engine.Tick();
    ASSERT_EQ(run.Lines("MyVibration").size(), 1u);
    EXPECT_EQ(run.Lines("MyVibration")[0]["type"], "Failure");
}

}  // namespace
