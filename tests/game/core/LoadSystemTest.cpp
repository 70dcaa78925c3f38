#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/core/GameLoop.h"
#include "game/core/LoadSystem.h"
#include "game/core/Loader.h"
#include "engine/store/KeyValueStore.h"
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
// itself outside gives 0. The stored index stays (a version with a longer list may have written
// it) until the next level is saved.
TEST_P(LoadSystemOutsideTest, IndexOutsideTheListIsReplacedAndKeptUntilTheNextLevel) {
    startIndex = GetParam().startIndex;
    Store().SetInt("levelIdKey", GetParam().stored);
    LoadSystem& loadSystem = Boot();
    EXPECT_EQ(run.engine.Scenes().ActiveSceneName(), "Level" + std::to_string(GetParam().expected));
    EXPECT_EQ(loadSystem.LevelId(), GetParam().expected);
    EXPECT_EQ(Store().GetInt("levelIdKey"), GetParam().stored);
    EXPECT_FALSE(run.Lines("Log").empty());
    loadSystem.CalculateNextLevel();
    NextFrame();
    EXPECT_EQ(Store().GetInt("levelIdKey"), loadSystem.LevelId());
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

namespace {

struct StoredCase {
    const char* name;
    std::function<void(engine::KeyValueStore&)> write;
    const char* key;
};

void PrintTo(const StoredCase& c, std::ostream* out) {
    *out << c.name;
}

class LoadSystemStoredTest : public LoadSystemTest, public ::testing::WithParamInterface<StoredCase> {
protected:
    // What the store holds under key, whatever its kind.
    std::string StoredText(const std::string& key) {
        if (const auto number = Store().FindInt(key)) return "int " + std::to_string(*number);
        if (const auto number = Store().FindFloat(key)) return "float " + std::to_string(*number);
        if (const auto text = Store().FindString(key)) return "string " + *text;
        return Store().HasKey(key) ? "unknown" : "absent";
    }
};

}  // namespace

// A value the level keys cannot hold as they are (another version's kind, a number that is no
// level) reads as nothing stored, with a warning naming the key, and stays stored until the next
// level is saved on purpose.
TEST_P(LoadSystemStoredTest, UnusableStoredLevelIsIgnoredAndKept) {
    GetParam().write(Store());
    const std::string stored = StoredText(GetParam().key);
    LoadSystem& loadSystem = Boot();
    EXPECT_EQ(loadSystem.Level(), 1);
    EXPECT_EQ(loadSystem.LevelId(), startIndex);
    EXPECT_EQ(run.engine.Scenes().ActiveSceneName(), "Level2");
    const auto logs = run.Lines("Log");
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const nlohmann::json& line) {
        return line["level"] == "warning" && line["text"].get<std::string>().find(GetParam().key) != std::string::npos;
    })) << "no warning names " << GetParam().key;

    loadSystem.ForceReloadScene();
    NextFrame();
    EXPECT_EQ(StoredText(GetParam().key), stored);
    loadSystem.CalculateNextLevel();
    NextFrame();
    EXPECT_EQ(StoredText("levelKey"), "int 2");
    EXPECT_EQ(StoredText("levelIdKey"), "int 3");
}

INSTANTIATE_TEST_SUITE_P(
    Values, LoadSystemStoredTest,
    ::testing::Values(
        StoredCase{"NumberAsText", [](engine::KeyValueStore& store) { store.SetString("levelKey", "12"); }, "levelKey"},
        StoredCase{"NumberAsFloat", [](engine::KeyValueStore& store) { store.SetFloat("levelKey", 12.5); }, "levelKey"},
        StoredCase{"NumberPastAnInt", [](engine::KeyValueStore& store) { store.SetInt("levelKey", 9999999999); }, "levelKey"},
        StoredCase{"NumberNegative", [](engine::KeyValueStore& store) { store.SetInt("levelKey", -5); }, "levelKey"},
        StoredCase{"NumberZero", [](engine::KeyValueStore& store) { store.SetInt("levelKey", 0); }, "levelKey"},
        StoredCase{"IndexAsText", [](engine::KeyValueStore& store) { store.SetString("levelIdKey", "3"); }, "levelIdKey"},
        // Cut to an int it would read as index 3, a level in the list.
        StoredCase{"IndexPastAnInt", [](engine::KeyValueStore& store) { store.SetInt("levelIdKey", (int64_t{1} << 32) + 3); },
                   "levelIdKey"}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

namespace {

// The two level keys are one save: whenever the game dies, the store holds both of the next
// level's values or neither, never the next level's number over this level's index.
TEST_F(LoadSystemTest, AKillDuringTheLevelSaveLeavesBothValuesOrNeither) {
    run.engine.Scenes().RegisterScene("Level2", [](engine::Scene& scene, std::string&) {
        scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
        return true;
    });
    const std::string path = folder.File("store.db");
    const std::pair<const char*, std::function<void(LoadSystem&)>> saves[] = {
        {"win", [](LoadSystem&) { GameLoop::Instance()->WinGame(); }},
        {"continue", [](LoadSystem& loadSystem) { loadSystem.CalculateNextLevel(); }},
    };
    for (const auto& [name, save] : saves) {
        SCOPED_TRACE(name);
        Store().DeleteAll();
        // A connection is not carried across a fork: the child opens its own.
        Store().Close();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            run.engine.OpenStore(path);
            LoadSystem& loadSystem = Boot();
            // Killed the moment the first value reaches the file.
            Store().SetWriteObserver([](std::string_view, std::string_view) { raise(SIGKILL); });
            save(loadSystem);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save wrote nothing";
        run.engine.OpenStore(path);
        EXPECT_EQ(Store().FindInt("levelKey"), 2);
        EXPECT_EQ(Store().FindInt("levelIdKey"), 3);
    }
}

// A win while another program holds the store is kept, and saved a few frames after it lets go.
TEST_F(LoadSystemTest, AWinOnALockedStoreIsSavedOnceTheLockIsGone) {
    run.engine.Scenes().RegisterScene("Level2", [](engine::Scene& scene, std::string&) {
        scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
        return true;
    });
    LoadSystem& loadSystem = Boot();
    engine::Trace::ClearLines();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(folder.File("store.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    GameLoop::Instance()->WinGame();
    EXPECT_EQ(Store().GetInt("levelKey"), 2);
    EXPECT_TRUE(run.Lines("Store").empty());
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    for (int frame = 0; frame < engine::KeyValueStore::retryIntervalFrames; ++frame) {
        NextFrame();
    }
    std::vector<std::string> written;
    for (const nlohmann::json& line : run.Lines("Store")) {
        written.push_back(line["key"].get<std::string>() + "=" + line["value"].dump());
    }
    EXPECT_EQ(written, (std::vector<std::string>{"levelKey=2", "levelIdKey=3"}));
    EXPECT_EQ(loadSystem.Level(), 1);
    engine::KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(folder.File("store.db")));
    EXPECT_EQ(reopened.FindInt("levelKey"), 2);
    EXPECT_EQ(reopened.FindInt("levelIdKey"), 3);
}

}  // namespace
