/*
 * Checks that Log formats its messages and hands them to Trace and stderr. The fixture keeps trace
 * lines in memory, where tests can read them, and silences stderr. Both settings are static, so
 * they are put back after each test.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <thread>

#include "engine/core/Trace.h"
#include "tests/engine/TempFolder.h"

using engine::Log;
using engine::Trace;
using engine::test::TempFolder;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Trace::ClearLines();
        Trace::KeepInMemory(true);
        Log::SetQuiet(true);
    }
    void TearDown() override {
        Log::SetQuiet(false);
        // One test opens a trace file, which must not stay open for the next.
        Trace::Close();
        Trace::KeepInMemory(false);
        Trace::ClearLines();
    }
};

}  // namespace

TEST_F(LogTest, EachLevelIsTracedWithItsText) {
    Log::Info("shot {} of {}", 3, 5);
    Log::Warning("low on {}", "arrows");
    Log::Error("{:.2f} seconds late", 1.5);
    // Arguments are inserted as they are, never read as format text.
    Log::Info("{}", R"({braces} and "quotes")");

    // No engine ticks here, so the frame and both times are 0 and whole lines can be compared.
    const std::vector<std::string> expected = {
        R"({"frame":0,"time":0,"real":0,"source":"Log","event":"Log","level":"info","text":"shot 3 of 5"})",
        R"({"frame":0,"time":0,"real":0,"source":"Log","event":"Log","level":"warning","text":"low on arrows"})",
        R"({"frame":0,"time":0,"real":0,"source":"Log","event":"Log","level":"error","text":"1.50 seconds late"})",
        R"({"frame":0,"time":0,"real":0,"source":"Log","event":"Log","level":"info","text":"{braces} and \"quotes\""})",
    };
    EXPECT_EQ(Trace::Lines(), expected);
}

TEST_F(LogTest, QuietSilencesStderrButStillTraces) {
    ::testing::internal::CaptureStderr();
    Log::Warning("hidden {}", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    Log::SetQuiet(false);
    ::testing::internal::CaptureStderr();
    Log::Error("shown {}", 2);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("error"), std::string::npos) << shown;
    EXPECT_NE(shown.find("shown 2"), std::string::npos) << shown;

    // Quiet affects stderr alone, so the hidden warning is traced as well.
    ASSERT_EQ(Trace::Lines().size(), 2u);
    EXPECT_EQ(Trace::Parse(Trace::Lines()[0])["text"], "hidden 1");
    EXPECT_EQ(Trace::Parse(Trace::Lines()[1])["text"], "shown 2");
}

TEST_F(LogTest, ErrorReachesTheTraceFileAtOnce) {
    TempFolder folder;
    const std::string path = folder.File("trace.jsonl");
    ASSERT_TRUE(Trace::OpenFile(path, nullptr));
    Log::Info("context");
    Log::Error("failure");
    // No Flush or Close: an error may be the last thing the process does.
    const std::string written = TempFolder::Read(path);
    // The info line was written before the error and must reach the file with it. The newline in
    // the search shows that the line is complete.
    EXPECT_NE(written.find(R"("text":"context"})" "\n"), std::string::npos) << written;
    EXPECT_NE(written.find(R"("text":"failure"})" "\n"), std::string::npos) << written;
}

TEST_F(LogTest, OtherThreadsLogToStderrOnly) {
    std::thread worker([] { Log::Info("from a worker"); });
    // Joining first ensures the worker has logged before the lines are read, so an empty list
    // means its message was left out.
    worker.join();
    EXPECT_TRUE(Trace::Lines().empty());
}
