/*
 * Runs scenario levels in a real game session and judges them by what the engine's trace recorded
 * rather than by looking at game objects. Play builds the session and ticks it while the trace
 * collects lines, and StallReports then picks out the stall errors and dates them from the level's
 * start. The trace is shared by the whole process, so it has to be kept in memory before a session
 * runs and emptied between scenes.
 */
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
#include "engine/navigation/NavigationSystem.h"
#include "tests/app/TraceLines.h"
#include "tests/engine/TempFolder.h"

namespace {

using nlohmann::json;

const std::filesystem::path SCENARIOS = std::filesystem::path(QUIVER_TEST_DIR) / "content/scenarios";

// Levels that cannot progress, played headless: each says why, once, within seconds of its start.
// Their twin that can be won says nothing.
class StallReportTest : public ::testing::Test {
protected:
    // Lines can find something later because the trace is kept in memory from here on; clearing
    // first drops what an earlier test in the same process left behind.
    StallReportTest() {
        engine::Log::SetQuiet(true);
        engine::Trace::ClearLines();
        engine::Trace::KeepInMemory(true);
    }
    ~StallReportTest() override {
        // The session goes first, while log and trace are still in test mode, so anything it
        // writes while shutting down is cleared with the rest.
        session.reset();
        engine::Trace::KeepInMemory(false);
        engine::Trace::ClearLines();
        engine::Log::SetQuiet(false);
    }

    // Plays the scene for `seconds` of game time, or until the level is decided.
    void Play(const std::string& scene, double seconds) {
        quiver::GameSession::Options options;
        options.contentDir = SCENARIOS;
        options.storeFile = store.File("store.db");
        options.seed = 1;
        // Assignment alone would build the new session while the old one still lives; the reset
        // keeps the two from sharing the store file.
        session.reset();
        session = std::make_unique<quiver::GameSession>(options);
        engine::ContentErrors errors;
        ASSERT_TRUE(session->Install(errors)) << errors.Format();
        // The source tree is no place for navigation mesh caches.
        session->Engine().System<engine::NavigationSystem>()->SetCacheFolder({});
        session->Engine().Scenes().LoadScene(scene);
        // A tick counts as a sixtieth of a second, so 10 seconds allow 600 ticks, or fewer if the
        // level ends first.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0) && !session->LevelHasEnded(); ++frame) {
            session->Engine().Tick();
        }
    }

    static std::vector<json> Lines(const std::string& source, const std::string& event) {
        return quiver::test::TraceLines(source, event);
    }

    // The logged errors that say a level cannot progress, with their game time after the start.
    static std::vector<std::pair<std::string, double>> StallReports() {
        const std::vector<json> started = Lines("GameLoop", "OnStartGame");
        // Without a start event the times count from zero. With a start at 0.5, an error at 2.0 is
        // reported as 1.5.
        const double start = started.empty() ? 0.0 : started.front()["time"].get<double>();
        std::vector<std::pair<std::string, double>> reports;
        for (const json& line : Lines("Log", "Log")) {
            const std::string text = line["text"];
            if (line["level"] == "error" && text.find("cannot progress") != std::string::npos) {
                reports.emplace_back(text, line["time"].get<double>() - start);
            }
        }
        return reports;
    }

    engine::test::TempFolder store;
    std::unique_ptr<quiver::GameSession> session;
};

TEST_F(StallReportTest, ALevelThatCannotProgressSaysWhyOnceAtItsStart) {
    struct Case {
        const char* scene;
        const char* report;
    };
    const Case cases[] = {
        {"stalls/StandingHero.json",
         "NavMeshPlayer on \"Hero\": the level cannot progress: the hero cannot move (his NavMeshAgent's speed is 0)"},
        {"stalls/NoGround.json",
         "NavMeshPlayer on \"Hero\": the level cannot progress: the hero cannot move (the level has no navigation mesh)"},
        {"stalls/NoWaveController.json",
         "GameLoop on \"GameLoop\": the level cannot progress: it has no WaveController with waves"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.scene);
        engine::Trace::ClearLines();
        Play(test.scene, 10.0);
        const auto reports = StallReports();
        // A single report over the ten seconds played shows that the error is not repeated; the
        // assert also guards the index below.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].first, test.report);
        EXPECT_LE(reports[0].second, 3.0);
    }
}

TEST_F(StallReportTest, ALevelTheHeroCanWalkIsWonWithoutAReport) {
    Play("stalls/Walks.json", 30.0);
    EXPECT_TRUE(session->LevelHasEnded());
    // A lost level would have ended too, so the win is checked by its own event.
    EXPECT_EQ(Lines("GameLoop", "OnWinGame").size(), 1u);
    EXPECT_THAT(StallReports(), ::testing::IsEmpty());
}

}  // namespace
