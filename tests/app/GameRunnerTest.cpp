/*
 * Runs the game for two headless frames on a temporary content folder with one bad layer number,
 * and counts how often stderr reports it.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "tests/engine/TempFolder.h"

namespace quiver {
namespace {

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A content error found while the game starts is told once, not once by the loader and again by
// the runner.
TEST(GameRunner, SettingsErrorsAreToldOnce) {
    engine::test::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "content/settings");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // RunGame reads it.
    std::ofstream(folder.Path() / "content/settings/project.json")
        << R"({"kind": "settings", "layers": {"40": "Far"}, "buildList": ["Start.json"]})";
    std::ofstream(folder.Path() / "content/Start.json") << R"({"kind": "scene", "objects": [{"name": "Camera"}]})";
    CommandLine options;
    options.headless = true;
    options.frames = 2;
    options.seed = 1;
    options.contentDir = (folder.Path() / "content").string();
    options.storeFile = folder.File("store.db");

    testing::internal::CaptureStderr();
    const int status = RunGame(options);
    const std::string told = testing::internal::GetCapturedStderr();
    // The bad layer is reported but does not fail the run.
    EXPECT_EQ(status, 0) << told;
    EXPECT_EQ(Count(told, "layers.40: a layer number must be 0..31"), 1u) << told;
}

}  // namespace
}  // namespace quiver
