#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/core/GameLoop.h"
#include "game/waves/StartWave.h"
#include "game/waves/WaveController.h"
#include "tests/game/GameTestSupport.h"

namespace {

// Global because the waves are made inside the scene function and hold no link to the fixture.
// Build empties it, and tests empty it again to drop entries left by their own setup.
std::vector<std::string> g_log;

// A wave that notes its despawns and preparations.
class NotedWave : public Wave {
    QUIVER_COMPONENT(NotedWave)

public:
    // The note comes first and the base call still follows, so the real despawn takes place too.
    void TryDespawnWaveItems() override {
        g_log.push_back("despawn " + Name());
        Wave::TryDespawnWaveItems();
    }
    void Prepare() override { g_log.push_back("prepare " + Name()); }
    // Marks the wave as activated, then starts the half-second delay. Until that runs out the
    // state stays Current, although the controller can already move past the wave.
    void Clear() {
        SetAlreadyActivated();
        StartRoutine(NextWaveDelay(0.5f));
    }
};

class WaveControllerTest : public ::testing::Test {
protected:
    // A level: GameLoop, and a controller with a start wave and `fighting` waves below it.
    void Build(bool immediatelyStart, int fighting) {
        g_log.clear();
        // Both arguments are captured by value because the function is stored with the scene. The
        // controller declared inside is the scene object and hides the fixture's pointer of the
        // same name, which is set after loading.
        run.engine.Scenes().RegisterScene("level", [=](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            engine::GameObject& controller = scene.CreateGameObject("Waves");
            controller.AddComponent<WaveController>();
            StartWave& start = scene.CreateGameObject("start", &controller.GetTransform()).AddComponent<StartWave>();
            // The flag is reached through the component's type description: the field is found by
            // name and its address taken within this object. It therefore has to stay a bool under
            // this name.
            const engine::ComponentType& type = start.Type();
            *static_cast<bool*>(type.FindField("_immediatelyStart")->Address(type.FieldOwner(start))) = immediatelyStart;
            // Counting from 1 makes names and indexes agree: the start wave is 0, so wave3 is
            // WaveAt(3).
            for (int i = 1; i <= fighting; ++i) {
                scene.CreateGameObject("wave" + std::to_string(i), &controller.GetTransform()).AddComponent<NotedWave>();
            }
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
        controller = WaveController::Instance();
    }
    Wave& WaveAt(size_t index) { return *controller->Waves()[index]; }

    game::test::TracedEngine run;
    WaveController* controller = nullptr;
};

// Activation alone only makes the wave Current. Passing it, and with it the win, comes on the next
// tick, even though no other wave is left.
TEST_F(WaveControllerTest, SingleImmediateStartWaveWinsTheLevelAFrameLater) {
    Build(true, 0);
    ASSERT_EQ(controller->Waves().size(), 1u);
    EXPECT_TRUE(WaveAt(0).IsFirstWave());
    Wave* current = controller->GetCurrentWave();
    ASSERT_EQ(current, &WaveAt(0));
    current->ActiveWave();
    EXPECT_EQ(current->State(), WaveState::Current);
    EXPECT_TRUE(current->AlreadyActivated());
    EXPECT_FALSE(GameLoop::Instance()->IsWinGame());
    run.engine.Tick();
    EXPECT_EQ(current->State(), WaveState::Passed);
    EXPECT_TRUE(GameLoop::Instance()->IsWinGame());
}

TEST_F(WaveControllerTest, StartWaveWithoutImmediateStartHoldsUntilCompleted) {
    Build(false, 1);
    Wave* start = controller->GetCurrentWave();
    start->ActiveWave();
    for (int i = 0; i < 5; ++i) {
        run.engine.Tick();
    }
    EXPECT_EQ(start->State(), WaveState::NotStarted);
    EXPECT_EQ(controller->GetCurrentWave(), start);
    int nextWaves = 0;
    controller->OnNextWave.Subscribe(nullptr, [&nextWaves] { ++nextWaves; });
    // Five frames changed nothing, so the one OnNextWave comes from this call. The level is not
    // won, because wave1 is still to be fought.
    start->CompleteWave();
    run.engine.Tick();
    EXPECT_EQ(nextWaves, 1);
    EXPECT_FALSE(GameLoop::Instance()->IsWinGame());
}

TEST_F(WaveControllerTest, CurrentIndexMovesPastAClearedWaveOnlyWhenAsked) {
    Build(true, 3);
    controller->GetCurrentWave()->ActiveWave();
    run.engine.Tick();
    // The start wave has passed by now, so the current wave is wave1 and the cast to NotedWave
    // holds.
    auto& first = static_cast<NotedWave&>(*controller->GetCurrentWave());
    EXPECT_EQ(controller->CurrentWaveId(), 1);
    first.ActiveWave();
    first.Clear();
    g_log.clear();
    // Reading the id leaves the index at 1 although wave1 is cleared. The GetCurrentWave call
    // after it moves the index to 2 and prepares wave2, so these checks cannot be reordered.
    EXPECT_EQ(controller->CurrentWaveId(), 1);
    EXPECT_EQ(controller->GetCurrentWave(), &WaveAt(2));
    EXPECT_EQ(controller->CurrentWaveId(), 2);
    EXPECT_THAT(g_log, ::testing::ElementsAre("prepare wave2"));
    // The delay is game time: 0.5 s is 30 frames.
    for (int i = 0; i < 29; ++i) {
        run.engine.Tick();
    }
    EXPECT_EQ(first.State(), WaveState::Current);
    run.engine.Tick();
    EXPECT_EQ(first.State(), WaveState::Passed);
}

TEST_F(WaveControllerTest, ActivatingAWaveDespawnsEarlierOnesNewestFirst) {
    Build(true, 3);
    g_log.clear();
    WaveAt(0).ActiveWave();  // the first wave despawns nothing
    run.engine.Tick();
    // Moving on asks for the next wave, which prepares it; nothing is despawned.
    EXPECT_THAT(g_log, ::testing::ElementsAre("prepare wave1"));
    g_log.clear();
    // Jumps from wave1 straight to wave3. The skipped wave2 is despawned as well, and before
    // wave1.
    WaveAt(3).ActiveWave();
    EXPECT_THAT(g_log, ::testing::ElementsAre("despawn wave2", "despawn wave1"));
    // The start wave is not a NotedWave and leaves nothing in the log, so its despawn is checked
    // on the wave itself.
    EXPECT_TRUE(WaveAt(0).IsDespawned());
}

// The level is won only when no wave is left to fight, whatever order the waves were cleared in and
// however far the lazily moved current index has got.
TEST_F(WaveControllerTest, WinsOnlyWhenNoWaveIsLeft) {
    struct Case {
        const char* name;
        std::vector<int> clearOrder;  // fighting waves (1-based) cleared one after another
        bool askDuringDelay;  // somebody asks for the current wave during each clearing delay
        std::vector<bool> wonAfterEach;
    };
    const Case cases[] = {
        {"in order", {1, 2}, false, {false, true}},
        {"asked during the delay after the second-to-last", {1, 2}, true, {false, true}},
        {"last cleared first, from afar", {2, 1}, false, {false, true}},
        {"last cleared first, asked during delays", {2, 1}, true, {false, true}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Every case loads the level anew in the same engine, and Build fetches the new
        // controller. A win carried over from the case before would fail the first expected false.
        Build(true, 2);
        controller->GetCurrentWave()->ActiveWave();
        run.engine.Tick();
        for (size_t step = 0; step < testCase.clearOrder.size(); ++step) {
            // Index 0 is the start wave, so clearOrder may hold only 1 or 2 for this cast to be
            // valid. With {2, 1}, clearing wave2 wins nothing while wave1 remains, and clearing
            // wave1 then wins.
            auto& wave = static_cast<NotedWave&>(WaveAt(static_cast<size_t>(testCase.clearOrder[step])));
            wave.ActiveWave();
            wave.Clear();
            // Thirty frames are the whole 0.5 s delay, so the wave has passed when the win is
            // checked.
            for (int frame = 0; frame < 30; ++frame) {
                if (testCase.askDuringDelay) {
                    controller->GetCurrentWave();
                }
                run.engine.Tick();
            }
            EXPECT_EQ(GameLoop::Instance()->IsWinGame(), testCase.wonAfterEach[step]) << "after step " << step;
        }
    }
}

TEST_F(WaveControllerTest, WaveEventsAreTracedWithIndexAndName) {
    Build(true, 1);
    controller->GetCurrentWave()->ActiveWave();
    run.engine.Tick();
    const auto waves = run.Lines("Wave");
    ASSERT_EQ(waves.size(), 3u);
    EXPECT_EQ(waves[0]["event"], "OnActiveWave");
    EXPECT_EQ(waves[1]["event"], "OnWaveClear");
    EXPECT_EQ(waves[2]["event"], "OnNextWave");
    // OnNextWave also carries the index and name of the wave that was left, not of wave1, which
    // comes next.
    for (const auto& line : waves) {
        EXPECT_EQ(line["index"], 0);
        EXPECT_EQ(line["name"], "start");
    }
}

TEST_F(WaveControllerTest, MissCountersBelongToTheirWave) {
    Build(true, 2);
    WaveAt(1).SetMissCount(4);
    EXPECT_EQ(WaveAt(2).MissCount(), 0);
    EXPECT_EQ(WaveAt(2).MaxMissCount(), 6);
}

TEST_F(WaveControllerTest, WaveActivationWritesTheLogLine) {
    Build(true, 1);
    WaveAt(1).ActiveWave();
    const auto logs = run.Lines("Log");
    // An assertion that stops the test, because back() on an empty list is undefined.
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.back()["text"], "Wave Start");
}

}  // namespace
