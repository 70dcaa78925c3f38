/*
 * Gives boss tests a running game session to step and inspect. SetUp installs the shipped content,
 * replaces the scene loader with one that reads the test scenarios, and loads the boss scene;
 * tests then advance frames, look objects up by path and count trace lines. The quiet log and the
 * in-memory trace are static state, switched on and off again around each test.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "tests/app/TraceLines.h"
#include "tests/engine/TempFolder.h"

namespace quiver::test {

// The shipped armoured car and tank in a test scene (scenarios/bosses/GroundBosses.json), on the
// shipped content, headless, with the trace kept in memory.
class GroundBossFixture : public ::testing::Test {
protected:
    GroundBossFixture() {
        engine::Log::SetQuiet(true);
        engine::Trace::KeepInMemory(true);
        // Lines left by an earlier test would otherwise be included in Count.
        engine::Trace::ClearLines();
    }
    ~GroundBossFixture() override {
        // Members are destroyed only after this body, so the session is ended by hand while the
        // log is still quiet.
        session.reset();
        engine::Trace::KeepInMemory(false);
        engine::Log::SetQuiet(false);
    }

    void SetUp() override {
        const std::filesystem::path shipped = std::filesystem::path(QUIVER_SOURCE_DIR) / "content";
        const std::filesystem::path scenarios = std::filesystem::path(QUIVER_TEST_DIR) / "content/scenarios";
        GameSession::Options options;
        options.contentDir = shipped;
        options.storeFile = store.File("store.db");
        options.seed = 1;
        session = std::make_unique<GameSession>(options);
        engine::ContentErrors errors;
        ASSERT_TRUE(session->Install(errors)) << errors.Format();
        // The loader is kept beyond SetUp, so it copies the local folder path instead of referring
        // to it.
        session->Engine().Scenes().SetSceneLoader(
            [this, scenarios](engine::Scene& into, const std::string& path, std::string& error) {
                std::ifstream file(scenarios / path);
                std::stringstream text;
                text << file.rdbuf();
                engine::ContentErrors problems;
                const bool loaded = session->Content().LoadSceneText(into, path, text.str(), problems);
                error = problems.Format();
                // A scene that loads but reports a problem counts as failed, so a faulty scenario
                // stops the test in SetUp.
                return loaded && problems.Count() == 0;
            });
        ASSERT_TRUE(session->Engine().Scenes().LoadScene("bosses/GroundBosses.json"));
        Tick(2);
        ASSERT_NE(Find("Car"), nullptr) << "the scene loaded";
    }

    void Tick(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            session->Engine().Tick();
        }
    }
    // Converts at 60 frames a second, rounding to the nearest frame: 0.33 s is 19.8 frames, which
    // the added half turns into 20 where plain truncation gives 19.
    void TickSeconds(float seconds) { Tick(static_cast<int>(seconds * 60.0f + 0.5f)); }
    engine::GameObject* Find(const std::string& path) const { return session->Engine().Scenes().FindGameObject(path); }
    template <typename T>
    T* Get(const std::string& path) const {
        engine::GameObject* object = Find(path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    static size_t Count(const std::string& source, const std::string& event) { return TraceLines(source, event).size(); }

    // Declared before the session, so the folder holding its store file is destroyed after it.
    engine::test::TempFolder store;
    std::unique_ptr<GameSession> session;
};

}  // namespace quiver::test
