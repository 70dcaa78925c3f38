/*
 * Exercises a whole content folder in two ways: the validator walks it and collects errors, and an
 * install makes its scenes loadable through the scene manager. Both start from a settings file
 * that names the build list and layers, written to a temp folder by each test or read from the
 * shipped content. Layer names and collisions are static state, so tests that apply them reset
 * them at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/ContentValidator.h"
#include "engine/content/JsonFile.h"
#include "engine/RegisterEngineComponents.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "tests/engine/content/ContentFixture.h"

namespace engine::test {
namespace {

const std::filesystem::path SHIPPED = std::filesystem::path(QUIVER_TEST_DIR) / "../content";

class ContentValidatorFixture : public ContentFixture {
protected:
    // Writes settings and a scene that depend on each other: the Guard's layer "Enemy" has a
    // meaning through the settings alone. Count.json is named by the scene but left to the test,
    // which thereby decides whether the Sentry's tally loads.
    void WriteSettings() {
        Write("settings/project.json", R"({"kind": "settings", "buildList": ["Start.json"], "layers": {"9": "Enemy"}})");
        Write("Start.json", R"({"kind": "scene", "objects": [{"name": "Guard", "layer": "Enemy",
            "components": [{"type": "Sentry", "fields": {"tally": "Count.json"}}]}]})");
    }
};

TEST_F(ContentValidatorFixture, RunsRegisteredChecksAndAssetKinds) {
    WriteSettings();
    Write("Count.json", R"({"kind": "tally", "count": "many"})");
    ContentValidator validator;
    validator.AddAssetKinds(&RegisterTestKinds);
    std::vector<std::string> checkedScenes;
    // The check holds checkedScenes by reference, so the list must outlive the validation. The
    // scene still reaches this check although one of its assets fails to load.
    validator.AddSceneCheck([&checkedScenes](const Scene& scene, std::string_view file, ContentErrors& found) {
        checkedScenes.emplace_back(file);
        if (scene.FindByPath("Boss") == nullptr) {
            found.Add(ContentSite{file, {}, {}}, "a level needs a Boss");
        }
    });
    // File checks see the parsed JSON rather than the loaded asset, so Count.json is examined here
    // even though its text value "many" is refused as a tally.
    validator.AddFileCheck([](std::string_view file, const nlohmann::json& document, ContentErrors& found) {
        if (document.contains("count")) {
            found.Add(ContentSite{file, {}, "count"}, "counts are checked");
        }
    });
    const ContentErrors found = validator.Validate(engine, folder.Path());
    Layers::Reset();
    std::vector<std::string> lines;
    for (const ContentError& error : found.All()) {
        lines.push_back(error.Format());
    }
    // The broken asset reports its own error once, although the scene names it too.
    EXPECT_THAT(lines, ::testing::UnorderedElementsAre("Count.json: -: count: expected a whole number",
                                                       "Count.json: -: count: counts are checked",
                                                       "Start.json: Guard: Sentry.tally: asset \"Count.json\" failed to load",
                                                       "Start.json: -: -: a level needs a Boss"));
    EXPECT_THAT(checkedScenes, ::testing::ElementsAre("Start.json"));
}

TEST_F(ContentValidatorFixture, InstalledContentLoadsScenesThroughTheSceneManager) {
    WriteSettings();
    Write("Count.json", R"({"kind": "tally", "count": 2})");
    ContentErrors found;
    ASSERT_TRUE(content.Install(found)) << found.Format();
    EXPECT_EQ(Layers::IndexOf("Enemy"), 9);
    EXPECT_THAT(engine.Scenes().BuildList(), ::testing::ElementsAre("Start.json"));
    // Index 0 refers to the build list, here Start.json. The objects are looked up after the tick
    // that follows the request.
    engine.Scenes().LoadScene(0);
    engine.Tick();
    EXPECT_EQ(engine.Scenes().ActiveSceneBuildIndex(), 0);
    const GameObject* guard = engine.Scenes().FindGameObject("Guard");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->Layer(), 9);
    // Exactly one wake-up: loading through the manager must neither skip Awake nor repeat it.
    EXPECT_EQ(guard->GetComponent<Sentry>()->awakeCount, 1);
    EXPECT_EQ(guard->GetComponent<Sentry>()->tally->count, 2);
    Layers::Reset();
}

// Links are not followed: a loop is reported once, a link to a folder above is left alone, and
// the rest of the folder is still checked.
TEST_F(ContentValidatorFixture, LinkLoopsAreReportedAndTheRestIsChecked) {
    WriteSettings();
    // 2.5 is a number but not an integer, so the tally loader refuses it.
    Write("Count.json", R"({"kind": "tally", "count": 2.5})");
    std::filesystem::create_symlink("Loop.json", folder.Path() / "Loop.json");
    // A relative link is resolved from the folder that holds it, so settings/Up leads back to the
    // content folder. Following it would visit the same files again and again.
    std::filesystem::create_directory_symlink("..", folder.Path() / "settings/Up");
    ContentValidator validator;
    validator.AddAssetKinds(&RegisterTestKinds);
    const ContentErrors found = validator.Validate(engine, folder.Path());
    Layers::Reset();
    std::vector<std::string> lines;
    for (const ContentError& error : found.All()) {
        lines.push_back(error.Format());
    }
    // Just the start of the link error is compared, which leaves the rest of its text open. Order
    // is free too.
    EXPECT_THAT(lines, ::testing::UnorderedElementsAre(
                           ::testing::StartsWith("Loop.json: -: -: cannot read: Too many levels of symbolic links"),
                           "Count.json: -: count: expected a whole number",
                           "Start.json: Guard: Sentry.tally: asset \"Count.json\" failed to load"));
}

TEST(ProjectSettings, ShippedSettingsKeepTheBuiltInLayers) {
    ProjectSettings settings;
    ContentErrors errors;
    // Loading fills the settings object without applying its layers, so there is nothing to reset
    // here.
    ASSERT_TRUE(settings.Load(SHIPPED, errors)) << errors.Format();
    EXPECT_TRUE(errors.Empty()) << errors.Format();
    EXPECT_EQ(settings.LayerNames()[2], "Ignore Raycast");
    EXPECT_FALSE(settings.BuildList().empty());
}

TEST_F(ContentValidatorFixture, SettingsSetTheCollisionMatrix) {
    Write("settings/project.json", R"({"kind": "settings", "buildList": ["Start.json"], "layers": {"8": "Hero", "9": "Enemy"},
        "noCollision": [["Hero", "Hero"], ["Enemy", "Water"]]})");
    Write("Start.json", R"({"kind": "scene"})");
    ProjectSettings settings;
    ASSERT_TRUE(settings.Load(folder.Path(), errors));
    ASSERT_TRUE(errors.Empty()) << errors.Format();
    // Loading and applying are separate steps, and the matrix is read after the second. Hero
    // paired with itself stops collisions within layer 8. "Water" is not named in the file, so it
    // resolves to the built-in layer 4. Hero and Enemy are not listed as a pair and still collide.
    settings.ApplyLayers();
    EXPECT_FALSE(Layers::Collide(8, 8));
    EXPECT_FALSE(Layers::Collide(4, 9));
    EXPECT_TRUE(Layers::Collide(8, 9));
    Layers::Reset();
}

}  // namespace
}  // namespace engine::test
