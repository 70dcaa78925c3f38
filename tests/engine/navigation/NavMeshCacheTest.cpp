/*
 * Writes a small two-floor level as JSON, loads it through the engine's scene manager, and checks
 * that the navigation components take their fields and that the mesh is cached beside the scene.
 * Each test calls WriteLevel before LoadLevel, which runs one frame and returns the "MeshReady"
 * trace event; its "cached", "hash" and "polygons" values tell a rebuild from a reuse. Content and
 * cache share one temporary folder, so a later load in the same test finds the file an earlier one
 * left.
 */
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/navigation/NavigationFixture.h"

namespace engine::test {
namespace {

// A level as content writes it: two floors, a jump link between them, an agent and an obstacle.
std::string LevelText(float eastWidth = 9.0f, float agentRadius = 0.4f) {
    // West spans x from -10.5 to -1.5 and East, at its default width, from 1.5 to 10.5, so only
    // the link crosses the 3 m gap. Its ends at -1.7 and 1.7 lie 0.2 inside the floor edges. Boxes
    // 0.2 high centred at y = -0.1 put both floor tops at y = 0.
    return R"({"kind": "scene", "objects": [
        {"name": "Navigation", "components": [{"type": "NavMeshSurface", "fields": {
            "agentRadius": )" + std::to_string(agentRadius) + R"(, "tileSize": 48, "maxAgents": 8}}]},
        {"name": "West", "position": [-6, -0.1, 0],
         "components": [{"type": "NavMeshSource", "fields": {"shape": "Box", "size": [9, 0.2, 10]}}]},
        {"name": "East", "position": [6, -0.1, 0],
         "components": [{"type": "NavMeshSource", "fields": {"shape": "Box", "size": [)" +
           std::to_string(eastWidth) + R"(, 0.2, 10]}}]},
        {"name": "Jump", "components": [{"type": "OffMeshLink", "fields": {
            "startTransform": "Jump/From", "endTransform": "Jump/To", "area": 2, "biDirectional": false}}],
         "children": [{"name": "From", "position": [-1.7, 0, 0]}, {"name": "To", "position": [1.7, 0, 0]}]},
        {"name": "Hero", "position": [-8, 0, 0], "components": [{"type": "NavMeshAgent", "fields": {
            "speed": 5, "stoppingDistance": 0.5, "autoTraverseOffMeshLink": false, "baseOffset": 0.25}}]},
        {"name": "Crate", "position": [-5, 0.5, 3], "components": [{"type": "NavMeshObstacle", "fields": {
            "shape": "Capsule", "radius": 0.6, "height": 1}}]}
    ]})";
}

class NavMeshCacheTest : public NavigationFixture {
protected:
    // The base fixture has already built the engine and registered the navigation components by
    // the time content is constructed from that engine.
    NavMeshCacheTest() : content(engine, folder.Path()) {
        navigation.SetCacheFolder(folder.Path());
        // The loader keeps the collected errors in the fixture, where a test can inspect them, and
        // hands the scene manager the same errors as formatted text.
        engine.Scenes().SetSceneLoader([this](Scene& scene, const std::string& path, std::string& error) {
            const bool loaded = content.LoadScene(scene, path, errors);
            error = errors.Format();
            return loaded;
        });
    }

    // Replaces any earlier level of that name. The temporary stream closes at the end of its
    // statement, so the text is on disk before a load can follow.
    void WriteLevel(const std::string& text) {
        std::filesystem::create_directories(folder.Path() / "levels");
        std::ofstream(folder.Path() / "levels/Gap.json", std::ios::binary) << text;
    }

    // Loads the level and returns its "MeshReady" trace line.
    nlohmann::json LoadLevel() {
        // Cleared first so that the single event expected below belongs to this load and not to an
        // earlier one.
        Trace::ClearLines();
        engine.Scenes().LoadScene("levels/Gap.json");
        Step();
        const std::vector<nlohmann::json> ready = TraceEvents("Navigation", "MeshReady");
        // EXPECT, not ASSERT, because a function that returns a value cannot use ASSERT; with no
        // event the caller gets a null JSON value.
        EXPECT_EQ(ready.size(), 1u);
        return ready.empty() ? nlohmann::json() : ready.front();
    }

    std::filesystem::path CacheFile() const { return folder.Path() / "levels/Gap.navmesh"; }

    // Declared before content, which is constructed from its path, and therefore destroyed after
    // it.
    TempFolder folder;
    Content content;
    ContentErrors errors;
};

TEST_F(NavMeshCacheTest, ContentPlacesTheNavigationComponents) {
    WriteLevel(LevelText());
    LoadLevel();
    ASSERT_TRUE(errors.Empty()) << errors.Format();

    NavMeshAgent* hero = engine.Scenes().FindGameObject("Hero")->GetComponent<NavMeshAgent>();
    ASSERT_NE(hero, nullptr);
    EXPECT_FLOAT_EQ(hero->Speed(), 5.0f);
    EXPECT_FLOAT_EQ(hero->StoppingDistance(), 0.5f);
    EXPECT_FALSE(hero->AutoTraverseOffMeshLink());
    EXPECT_TRUE(hero->IsOnNavMesh());
    // The transform and NextPosition agree in height, so the base offset is counted in both or in
    // neither; the next check shows it is in both.
    EXPECT_NEAR(hero->GetTransform().Position().y - hero->NextPosition().y, 0.0f, 1e-5f);
    // Floor top at 0 plus the baseOffset of 0.25. The tolerance lets the mesh surface lie a little
    // off the floor.
    EXPECT_NEAR(hero->NextPosition().y, 0.25f, 0.15f);

    OffMeshLink* link = engine.Scenes().FindGameObject("Jump")->GetComponent<OffMeshLink>();
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->BiDirectional());
    // The Jump object has no position of its own, so the child's position in the level is also its
    // world position.
    EXPECT_EQ(link->EndPosition(), glm::vec3(1.7f, 0, 0));
    EXPECT_TRUE(engine.Scenes().FindGameObject("Crate")->GetComponent<NavMeshObstacle>()->IsCarved());

    NavMeshPath path;
    ASSERT_TRUE(hero->CalculatePath({8, 0, 0}, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    // The link is one-way: nothing leads back west.
    ASSERT_TRUE(navigation.CalculatePath({8, 0, 0}, {-8, 0, 0}, path));
    // A partial path still counts as found: the call returns true and only the status shows that
    // the target was not reached.
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
}

TEST_F(NavMeshCacheTest, SecondLoadHitsTheCacheBesideTheScene) {
    WriteLevel(LevelText());
    const nlohmann::json first = LoadLevel();
    EXPECT_EQ(first["cached"], false);
    EXPECT_EQ(first["scene"], "Gap");
    ASSERT_TRUE(std::filesystem::exists(CacheFile()));
    NavMeshPath path;
    ASSERT_TRUE(navigation.CalculatePath({-8, 0, 1}, {8, 0, -1}, path));
    const float length = path.Length();

    // The level text is not rewritten, so the hash must match and the stored mesh must give the
    // same polygons and the same path length.
    const nlohmann::json second = LoadLevel();
    EXPECT_EQ(second["cached"], true);
    EXPECT_EQ(second["hash"], first["hash"]);
    EXPECT_EQ(second["polygons"], first["polygons"]);
    ASSERT_TRUE(navigation.CalculatePath({-8, 0, 1}, {8, 0, -1}, path));
    EXPECT_FLOAT_EQ(path.Length(), length);
}

TEST_F(NavMeshCacheTest, ChangedGeometryOrSettingsRebuild) {
    WriteLevel(LevelText());
    const nlohmann::json original = LoadLevel();
    struct Case {
        const char* change;
        std::string text;
    };
    // One input changes per case: a width of 7 makes East span 2.5 to 9.5, and the other case
    // restores the width but lowers the agent radius to 0.3. Both must alter the hash.
    const Case cases[] = {{"geometry", LevelText(7.0f)}, {"settings", LevelText(9.0f, 0.3f)}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        WriteLevel(test.text);
        const nlohmann::json changed = LoadLevel();
        EXPECT_EQ(changed["cached"], false);
        EXPECT_NE(changed["hash"], original["hash"]);
        // Loading the changed level once more must hit the cache, which proves that the rebuild
        // replaced the stale file.
        EXPECT_EQ(LoadLevel()["cached"], true);
    }
}

TEST_F(NavMeshCacheTest, DamagedCacheIsRebuiltAndReplaced) {
    WriteLevel(LevelText());
    LoadLevel();
    const std::string intact = TempFolder::Read(CacheFile().string());
    // Half of more than 64 bytes is at least 32, so the eight bytes replaced in the middle below
    // stay inside the file.
    ASSERT_GT(intact.size(), 64u);
    const std::string damages[] = {
        intact.substr(0, intact.size() / 2),                        // cut short
        std::string(intact).replace(intact.size() / 2, 8, "XXXXXXXX"),  // bytes changed
        "not a mesh",
    };
    for (const std::string& damaged : damages) {
        std::ofstream(CacheFile(), std::ios::binary | std::ios::trunc) << damaged;
        EXPECT_EQ(LoadLevel()["cached"], false);
        // The rebuilt file equals the first one byte for byte, so building the same level twice
        // must give identical output.
        EXPECT_EQ(TempFolder::Read(CacheFile().string()), intact);
    }
}

TEST_F(NavMeshCacheTest, SettingsOutOfRangeAreReportedAndReplacedByDefaults) {
    std::string text = LevelText();
    // 14 is the length of the text "tileSize": 48 with its quotes. The replacement puts a second
    // bad setting beside the first, to show that one error does not hide the other.
    text.replace(text.find("\"tileSize\": 48"), 14, "\"tileSize\": 4, \"cellSize\": -1");
    WriteLevel(text);
    const nlohmann::json ready = LoadLevel();
    // The bad values do not stop the build: a mesh with polygons still comes out.
    EXPECT_GT(ready["polygons"].get<int>(), 0);
    std::vector<std::string> errorsLogged;
    for (const nlohmann::json& line : TraceEvents("Log", "Log")) {
        if (line["level"] == "error") {
            errorsLogged.push_back(line["text"]);
        }
    }
    // Both fields are reported once each, in whichever order, and no other error is logged.
    EXPECT_THAT(errorsLogged, testing::UnorderedElementsAre(testing::HasSubstr("field 'cellSize' is -1"),
                                                            testing::HasSubstr("field 'tileSize' is 4")));
    EXPECT_THAT(errorsLogged, testing::Each(testing::HasSubstr("'Navigation'")));
}

}  // namespace
}  // namespace engine::test
