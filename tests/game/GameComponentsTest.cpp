/*
 * Tests the game's content in two ways: the validator runs over the shipped folder and over a
 * deliberately broken one, and a sample scene is loaded into a running engine to compare live
 * components with the written values. The broken files state their own expected errors in notes,
 * so a new bad case needs only a file with its notes and no change here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/ContentValidator.h"
#include "engine/RegisterEngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "game/GameComponents.h"
#include "game/GameContentRules.h"
#include "game/waves/Wave.h"
#include "tests/game/GameTestSupport.h"

namespace {

const std::filesystem::path SHIPPED = engine::Content::DefaultRoot();
const std::filesystem::path BROKEN = std::filesystem::path(QUIVER_TEST_DIR) / "content/broken";

// The content checks as `quiver validate` runs them.
engine::ContentErrors Validate(const std::filesystem::path& root) {
    // Quiet mode is process-wide, so it is switched off again before the errors are returned.
    engine::Log::SetQuiet(true);
    engine::ContentErrors errors = ValidateGameContent(root);
    engine::Log::SetQuiet(false);
    return errors;
}

// Every "// expect: <start of an error line>" note in the files of a folder.
std::vector<std::string> ExpectedErrors(const std::filesystem::path& root) {
    std::vector<std::string> expected;
    // The walk also visits subfolders as entries, but these give no lines to read, so only files
    // add notes.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            constexpr std::string_view NOTE = "// expect: ";
            // The note must begin in the first column; an indented one is not collected. The text
            // after the prefix is kept as it stands.
            if (line.starts_with(NOTE)) {
                expected.push_back(line.substr(NOTE.size()));
            }
        }
    }
    return expected;
}

TEST(GameComponents, ShippedContentIsValid) {
    const engine::ContentErrors errors = Validate(SHIPPED);
    EXPECT_TRUE(errors.Empty()) << errors.Format();
}

// Each broken file carries notes of the errors it must give; together they are every error.
TEST(GameComponents, BrokenCorpusGivesExactlyTheNotedErrors) {
    const engine::ContentErrors errors = Validate(BROKEN);
    std::vector<std::string> expected = ExpectedErrors(BROKEN);
    // An empty list would mean that the corpus tests nothing, so it stops the test here.
    ASSERT_FALSE(expected.empty());
    std::vector<std::string> unexpected;
    for (const engine::ContentError& error : errors.All()) {
        const std::string line = error.Format();
        // A note matches when the error line starts with it, so it may leave out the end of a long
        // message. Each match uses up its note, so two equal errors need two notes.
        const auto match = std::find_if(expected.begin(), expected.end(),
                                        [&line](const std::string& note) { return line.starts_with(note); });
        if (match == expected.end()) {
            unexpected.push_back(line);
        } else {
            expected.erase(match);
        }
    }
    EXPECT_THAT(unexpected, ::testing::IsEmpty());
    EXPECT_THAT(expected, ::testing::IsEmpty()) << "noted but not reported";
}

// The worked example of docs/content-format.md, loaded and started like any scene.
TEST(GameComponents, SampleWavesLoadIntoLiveObjectsWithTheWrittenValues) {
    RegisterGameComponents();
    game::test::TracedEngine run;
    engine::Content content(run.engine, SHIPPED);
    engine::ContentErrors errors;
    ASSERT_TRUE(content.Install(errors)) << errors.Format();
    run.engine.Scenes().LoadScene("samples/SampleWaves.json");
    run.engine.Tick();
    // This is the list given to Install, read a second time to catch errors reported while the
    // scene was loading. It must therefore live as long as the content does.
    ASSERT_TRUE(errors.Empty()) << errors.Format();
    ASSERT_EQ(run.engine.Scenes().ActiveScene().Path(), "samples/SampleWaves.json");

    const auto find = [&run](const char* path) {
        // A missing path is reported by name and returned as null; the assertion below then stops
        // the test before a null object is used.
        engine::GameObject* object = run.engine.Scenes().FindGameObject(path);
        EXPECT_NE(object, nullptr) << path;
        return object;
    };
    engine::GameObject* first = find("Wave 1");
    engine::GameObject* second = find("Wave 2");
    engine::GameObject* lookout = find("Lookout");
    ASSERT_TRUE(first && second && lookout && find("Wave 1/Point") && find("Wave 2/Point"));

    // The template's reference to its own point points into each copy.
    EXPECT_EQ(first->GetComponent<Wave>()->GetWavePoint(), find("Wave 1/Point")->GetComponent<WavePoint>());
    // The first copy keeps the template's value, while the second replaces it with 3.
    EXPECT_EQ(first->GetComponent<Wave>()->MaxMissCount(), 6);
    EXPECT_EQ(find("Wave 1/Point")->GetTransform().LocalPosition(), glm::vec3(0, 0, -2));

    // The second copy's overrides, on its root and on its child.
    EXPECT_EQ(second->GetComponent<Wave>()->GetWavePoint(), lookout->GetComponent<WavePoint>());
    EXPECT_EQ(second->GetComponent<Wave>()->MaxMissCount(), 3);
    EXPECT_EQ(second->GetTransform().LocalPosition(), glm::vec3(0, 0, 25));
    EXPECT_EQ(find("Wave 2/Point")->GetTransform().LocalPosition(), glm::vec3(1, 0, -4));
    // Layers are static state that outlives this engine, so they are reset for the tests that
    // follow.
    engine::Layers::Reset();
}

}  // namespace
