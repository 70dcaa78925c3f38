#include <gtest/gtest.h>

#include "game/core/LoadSystem.h"
#include "game/core/Loader.h"
#include "tests/engine/TempFolder.h"
#include "tests/game/GameTestSupport.h"

namespace {

// A start-up scene with a Loader, a loader scene with a LoadSystem over five level scenes.
class LoadSystemTest : public ::testing::Test {
protected:
    LoadSystemTest() {
        run.engine.OpenStore(folder.File("store.db"));
        engine::SceneManager& scenes = run.engine.Scenes();
        scenes.SetBuildList({"Start", "Loader"});
        scenes.RegisterScene("Start", [](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("Loader").AddComponent<Loader>();
            return true;
        });
        scenes.RegisterScene("Loader", [this](engine::Scene& scene, std::string&) {
            LoadSystem& loadSystem = scene.CreateGameObject("LoadSystem").AddComponent<LoadSystem>();
            Configure(loadSystem);
            return true;
        });
        for (int i = 0; i < 5; ++i) {
            scenes.RegisterScene("Level" + std::to_string(i), [](engine::Scene&, std::string&) { return true; });
        }
    }

    void Configure(LoadSystem& loadSystem) {
        // Content sets these fields; here they are set the same way, through reflection.
        const engine::ComponentType& type = loadSystem.Type();
        auto* container = static_cast<LevelContainer*>(
            type.FindField("levelContainer")->Address(type.FieldOwner(loadSystem)));
        for (int i = 0; i < levelCount; ++i) {
            container->levelDatas.push_back({{"Level" + std::to_string(i)}, false});
        }
        *static_cast<int*>(type.FindField("startLevelIndex")->Address(type.FieldOwner(loadSystem))) = 2;
    }

    // Start-up to the level scene: three frames (start, loader, level).
    LoadSystem& Boot() {
        run.engine.Scenes().LoadScene(0);
        for (int i = 0; i < 3; ++i) {
            run.engine.Tick();
        }
        return *LoadSystem::Instance();
    }
    void NextFrame() { run.engine.Tick(); }
    engine::KeyValueStore& Store() { return run.engine.Store(); }

    engine::test::TempFolder folder;
    game::test::TracedEngine run;
    int levelCount = 5;
};

TEST_F(LoadSystemTest, FirstLaunchPlaysTheStartIndexAndStoresNothing) {
    LoadSystem& loadSystem = Boot();
    EXPECT_EQ(run.engine.Scenes().ActiveSceneName(), "Level2");
    EXPECT_EQ(loadSystem.Level(), 1);
    EXPECT_EQ(loadSystem.LevelId(), 2);
    EXPECT_EQ(loadSystem.LevelCount(), 5);
    EXPECT_FALSE(Store().HasKey("levelKey"));
    EXPECT_FALSE(Store().HasKey("levelIdKey"));
    EXPECT_EQ(&loadSystem.GetGameObject().GetScene(), &run.engine.Scenes().PersistentScene());
    EXPECT_EQ(run.Lines("Analytics").size(), 3u);  // session, level count, randomizer
}

TEST_F(LoadSystemTest, WinningTheLastEntryWrapsToIndexOne) {
    Store().SetInt("levelIdKey", 4);
    Store().SetInt("levelKey", 9);
    LoadSystem& loadSystem = Boot();
    EXPECT_EQ(run.engine.Scenes().ActiveSceneName(), "Level4");
    loadSystem.CalculateNextLevel();
    NextFrame();
    EXPECT_EQ(run.engine.Scenes().ActiveSceneName(), "Level1");
    EXPECT_EQ(Store().GetInt("levelKey"), 10);
    EXPECT_EQ(Store().GetInt("levelIdKey"), 1);
    loadSystem.CalculateNextLevel();
    NextFrame();
    EXPECT_EQ(loadSystem.LevelId(), 2);
    EXPECT_EQ(run.Events("Analytics").back(), "LevelRestart");
}

TEST_F(LoadSystemTest, DeveloperJumpKeepsTheNumberAndRetryChangesNothing) {
    LoadSystem& loadSystem = Boot();
    loadSystem.LoadByIndex(3);
    NextFrame();
    EXPECT_EQ(run.engine.Scenes().ActiveSceneName(), "Level3");
    EXPECT_EQ(Store().GetInt("levelIdKey"), 3);
    EXPECT_FALSE(Store().HasKey("levelKey"));
    EXPECT_EQ(loadSystem.Level(), 1);

    loadSystem.ForceReloadScene();
    NextFrame();
    EXPECT_EQ(run.engine.Scenes().ActiveSceneName(), "Level3");
    EXPECT_EQ(Store().GetInt("levelIdKey"), 3);
    EXPECT_FALSE(Store().HasKey("levelKey"));
}

TEST_F(LoadSystemTest, OnSceneLoadedIsRaisedOncePerLoad) {
    LoadSystem& loadSystem = Boot();
    int loads = 0;
    loadSystem.OnSceneLoaded.Subscribe(nullptr, [&loads] { ++loads; });
    for (int i = 0; i < 3; ++i) {
        loadSystem.ForceReloadScene();
        NextFrame();
    }
    EXPECT_EQ(loads, 3);
}

TEST_F(LoadSystemTest, StoredIndexOutsideTheListFallsBackWithoutTouchingTheStore) {
    Store().SetInt("levelIdKey", 12);
    LoadSystem& loadSystem = Boot();
    EXPECT_EQ(run.engine.Scenes().ActiveSceneName(), "Level2");
    EXPECT_EQ(loadSystem.LevelId(), 2);
    EXPECT_EQ(Store().GetInt("levelIdKey"), 12);
}

TEST_F(LoadSystemTest, OneLevelListKeepsPlayingIt) {
    levelCount = 1;
    LoadSystem& loadSystem = Boot();
    EXPECT_EQ(run.engine.Scenes().ActiveSceneName(), "Level0");
    loadSystem.CalculateNextLevel();
    NextFrame();
    EXPECT_EQ(run.engine.Scenes().ActiveSceneName(), "Level0");
    EXPECT_EQ(Store().GetInt("levelKey"), 2);
}

}  // namespace
