#include <gtest/gtest.h>

#include "game/core/GameLoop.h"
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
        container.levelDatas.clear();
        for (int i = 0; i < levelCount; ++i) {
            container.levelDatas.push_back({{"Level" + std::to_string(i)}, false});
        }
        *static_cast<engine::Asset<LevelContainer>*>(type.FindField("levelContainer")->Address(type.FieldOwner(loadSystem))) =
            engine::Asset<LevelContainer>(&container, nullptr);
        *static_cast<int*>(type.FindField("startLevelIndex")->Address(type.FieldOwner(loadSystem))) = startIndex;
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
    int startIndex = 2;
    LevelContainer container;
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
    EXPECT_EQ(run.Lines("MyAnalyticsManager").size(), 3u);  // session, level count, randomizer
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
    EXPECT_EQ(run.Events("MyAnalyticsManager").back(), "LevelRestart");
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

struct OutsideCase {
    int startIndex;
    int stored;
    int expected;
};

class LoadSystemOutsideTest : public LoadSystemTest, public ::testing::WithParamInterface<OutsideCase> {};

// A stored index past the end or negative is replaced by the start index; a start index that is
// itself outside gives 0. The replacement is stored, so the next run does not trip again.
TEST_P(LoadSystemOutsideTest, IndexOutsideTheListIsReplacedAndStored) {
    startIndex = GetParam().startIndex;
    Store().SetInt("levelIdKey", GetParam().stored);
    LoadSystem& loadSystem = Boot();
    EXPECT_EQ(run.engine.Scenes().ActiveSceneName(), "Level" + std::to_string(GetParam().expected));
    EXPECT_EQ(loadSystem.LevelId(), GetParam().expected);
    EXPECT_EQ(Store().GetInt("levelIdKey"), GetParam().expected);
    EXPECT_FALSE(run.Lines("Log").empty());
}

INSTANTIATE_TEST_SUITE_P(Indexes, LoadSystemOutsideTest,
                         ::testing::Values(OutsideCase{2, 12, 2}, OutsideCase{2, -1, 2}, OutsideCase{9, 7, 0}));

TEST_F(LoadSystemTest, OneLevelListWrapsToItsOnlyEntry) {
    levelCount = 1;
    LoadSystem& loadSystem = Boot();
    EXPECT_EQ(run.engine.Scenes().ActiveSceneName(), "Level0");
    loadSystem.CalculateNextLevel();
    NextFrame();
    EXPECT_EQ(run.engine.Scenes().ActiveSceneName(), "Level0");
    EXPECT_EQ(Store().GetInt("levelKey"), 2);
    EXPECT_EQ(Store().GetInt("levelIdKey"), 0);
}

TEST_F(LoadSystemTest, AnEmptyListIsAStartUpErrorNamingTheField) {
    levelCount = 0;
    Boot();
    const auto logs = run.Lines("Log");
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.back()["level"], "error");
    EXPECT_NE(logs.back()["text"].get<std::string>().find("levelContainer"), std::string::npos);
    EXPECT_TRUE(run.Lines("LoadSystem").empty());
}

}  // namespace

namespace {

// A won level stays won even if the game is closed on the win screen: the next level is stored
// at the win, while the number shown moves on only with the continue.
TEST_F(LoadSystemTest, AWinStoresTheNextLevelAtOnce) {
    run.engine.Scenes().RegisterScene("Level2", [](engine::Scene& scene, std::string&) {
        scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
        return true;
    });
    LoadSystem& loadSystem = Boot();
    ASSERT_EQ(run.engine.Scenes().ActiveSceneName(), "Level2");
    GameLoop::Instance()->WinGame();
    EXPECT_EQ(Store().GetInt("levelKey"), 2);
    EXPECT_EQ(Store().GetInt("levelIdKey"), 3);
    EXPECT_EQ(loadSystem.Level(), 1);
    loadSystem.CalculateNextLevel();
    NextFrame();
    EXPECT_EQ(run.engine.Scenes().ActiveSceneName(), "Level3");
    EXPECT_EQ(loadSystem.Level(), 2);
    EXPECT_EQ(Store().GetInt("levelKey"), 2);
    EXPECT_EQ(Store().GetInt("levelIdKey"), 3);
}

}  // namespace
