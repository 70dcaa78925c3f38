#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/Rotation.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/GameDisplay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameLoop.h"
#include "game/enemies/EnemyBody.h"
#include "game/player/Player.h"
#include "game/services/MyPoliciesManager.h"
#include "game/services/MyAdsManager.h"
#include "tests/app/TraceLines.h"
#include "tests/engine/TempFolder.h"

namespace {

using nlohmann::json;

const std::filesystem::path SHIPPED = std::filesystem::path(QUIVER_SOURCE_DIR) / "content";
const std::filesystem::path SCENARIOS = std::filesystem::path(QUIVER_TEST_DIR) / "content/scenarios";
// Where the shipped level list holds the levels the tests play: the tutorial comes first.
constexpr int TUTORIAL = 0;
constexpr int LEVEL1 = 1;
constexpr int ARMORY = 2;
constexpr int LEVEL2 = 3;

// The game on real content, headless, with its own store and an in-memory trace.
class ScenarioTest : public ::testing::Test {
protected:
    ScenarioTest() {
        engine::Log::SetQuiet(true);
        engine::Trace::ClearLines();
        engine::Trace::KeepInMemory(true);
    }
    ~ScenarioTest() override {
        Stop();
        engine::Trace::KeepInMemory(false);
        engine::Trace::ClearLines();
        engine::Log::SetQuiet(false);
    }

    quiver::GameSession& Start(const std::filesystem::path& content, int storedLevelIndex = -1) {
        quiver::GameSession::Options options;
        options.contentDir = content;
        options.storeFile = store.File("store.db");
        options.seed = 1;
        session = std::make_unique<quiver::GameSession>(options);
        if (storedLevelIndex >= 0) {
            session->Engine().Store().SetInt("levelIdKey", storedLevelIndex);
        }
        engine::ContentErrors errors;
        EXPECT_TRUE(session->Install(errors)) << errors.Format();
        return *session;
    }

    // Scripted touches from a scenario input file, played from the next frame on.
    void Script(const std::string& input) {
        display = engine::GameDisplay::CreateHeadless(session->Engine());
        std::string error;
        ASSERT_TRUE(display->LoadInputTimeline((SCENARIOS / "input" / input).string(), error)) << error;
    }
    // A first start on a fresh store: the game from its start-up scene, with a tap that accepts
    // the consent pop-up (and whatever else `input` plays).
    quiver::GameSession& StartFresh(int storedLevelIndex = -1, const std::string& input = "AcceptConsent.json") {
        Start(SHIPPED, storedLevelIndex);
        Script(input);
        session->Engine().Scenes().LoadScene(0);
        return *session;
    }
    // A later start: the consent was given in an earlier run, and nobody touches the screen.
    quiver::GameSession& StartUntouched(int storedLevelIndex = -1) {
        Start(SHIPPED, storedLevelIndex);
        session->Engine().Store().SetInt(std::string(MyPoliciesManager::PRIVACY_KEY), 1);
        session->Engine().Store().SetInt(std::string(MyPoliciesManager::TERMS_KEY), 1);
        session->Engine().Scenes().LoadScene(0);
        return *session;
    }
    void Stop() {
        display.reset();
        session.reset();
    }
    void Tick(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) {
            session->Engine().Tick();
            if (display) {
                display->EndFrame();
            }
        }
    }

    // Frames run until the level is decided, or -1 after `limit` frames.
    int RunUntilEnd(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            Tick();
            if (session->LevelHasEnded()) {
                return frame;
            }
        }
        return -1;
    }

    // "source/event" of each trace line of the given sources, in order.
    static std::vector<std::string> Events(std::initializer_list<std::string> sources) {
        std::vector<std::string> found;
        for (const std::string& line : engine::Trace::Lines()) {
            const json parsed = engine::Trace::Parse(line);
            const std::string source = parsed.value("source", "");
            if (std::find(sources.begin(), sources.end(), source) != sources.end()) {
                std::string entry = source + "/" + parsed.value("event", "");
                if (parsed.contains("index")) {
                    entry += " " + std::to_string(parsed["index"].get<int>());
                }
                found.push_back(entry);
            }
        }
        return found;
    }
    static std::vector<json> Lines(const std::string& source, const std::string& event) {
        return quiver::test::TraceLines(source, event);
    }

    engine::test::TempFolder store;
    std::unique_ptr<quiver::GameSession> session;
    std::unique_ptr<engine::GameDisplay> display;  // Goes before the session.
};

// Level 1 (stored index 1, after the tutorial) on a fresh store, played by a player who aims
// (Level1Aimed.json: each drag puts the crosshair on an enemy's chest): every enemy of the three
// waves dies, each wave is cleared by its last death and sends the hero on, and the level is won
// with the hero alive.
TEST_F(ScenarioTest, Level1WhoseEnemiesAreShotIsWonWaveByWave) {
    StartFresh(LEVEL1, "Level1Aimed.json");
    ASSERT_GT(RunUntilEnd(60 * 90), 0);
    const auto loaded = Lines("SceneManager", "SceneLoaded");
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[2]["path"], "levels/Level1.json");
    std::vector<std::string> dead;
    for (const auto& line : Lines("Enemy", "OnDead")) {
        dead.push_back(line["name"]);
    }
    EXPECT_THAT(dead, ::testing::UnorderedElementsAre("Gate Gunner", "Lane Left", "Lane Right", "Square Left",
                                                      "Square Middle", "Square Right"));
    EXPECT_THAT(Events({"Wave", "GameLoop", "Player"}),
                ::testing::IsSupersetOf({"GameLoop/OnStartGame", "Wave/OnActiveWave 1", "Wave/OnWaveClear 1",
                                         "Wave/OnNextWave 1", "Wave/OnActiveWave 2", "Wave/OnWaveClear 2",
                                         "Wave/OnNextWave 2", "Wave/OnActiveWave 3", "Wave/OnWaveClear 3",
                                         "Wave/OnNextWave 3", "GameLoop/OnWinGame", "GameLoop/OnEndGame"}));
    EXPECT_TRUE(Lines("Player", "OnDead").empty());
    EXPECT_TRUE(Lines("GameLoop", "OnLoseGame").empty());
    // Each wave is cleared in the frame of its last death, and its delay sends the hero on.
    const auto clears = Lines("Wave", "OnWaveClear");
    const auto walks = Lines("Player", "OnStartMoving");
    const auto deaths = Lines("Enemy", "OnDead");
    ASSERT_EQ(clears.size(), 4u);  // the start station and the three fighting waves
    ASSERT_EQ(walks.size(), 3u);   // from the start, the gate and the lane; the square ends the level
    const int clearedGate = clears[1]["frame"];
    const int clearedLane = clears[2]["frame"];
    ASSERT_EQ(deaths.size(), 6u);
    EXPECT_EQ(deaths[0]["frame"], clearedGate);
    EXPECT_LT(deaths[1]["frame"].get<int>(), deaths[2]["frame"].get<int>());  // the lane clears on its second
    EXPECT_EQ(deaths[2]["frame"], clearedLane);
    EXPECT_EQ(deaths[5]["frame"], clears[3]["frame"]);
    EXPECT_EQ(walks[1]["frame"].get<int>() - clearedGate, 60);  // the hero's delay after the last enemy: 1 s
    EXPECT_EQ(walks[2]["frame"].get<int>() - clearedLane, 60);
}

// On a store where the player accepted the consent pop-up in an earlier run, nobody touching the
// screen loses Level 1 to enemy fire: the gunner at the gate shoots until the hero's health is
// gone, and the level is lost.
TEST_F(ScenarioTest, AnUntouchedLevel1IsLostToEnemyFire) {
    StartUntouched(LEVEL1);
    ASSERT_GT(RunUntilEnd(60 * 90), 0);
    EXPECT_EQ(session->Engine().Scenes().ActiveScene().Path(), "levels/Level1.json");
    std::vector<int> health;
    for (const auto& hit : Lines("Player", "Hit")) {
        health.push_back(hit["health"]);
    }
    EXPECT_THAT(health, ::testing::ElementsAre(4, 3, 2, 1, 0));
    EXPECT_THAT(Events({"GameLoop", "Player"}),
                ::testing::ElementsAre("GameLoop/OnStartGame", "Player/OnStartMoving", "Player/OnEndMoving",
                                       "Player/Hit", "Player/Hit", "Player/Hit", "Player/Hit", "Player/Hit",
                                       "Player/OnDead", "GameLoop/OnEndGame", "GameLoop/OnLoseGame"));
    EXPECT_TRUE(Lines("Enemy", "OnDead").empty());
    EXPECT_FALSE(Lines("EnemyShoot", "Shot").empty());
}

// Levels 2 and 3, stored as the level to play, load, and nobody touching the screen loses them too;
// their navigation meshes come from their up-to-date caches.
TEST_F(ScenarioTest, TheLaterLevelsLoadAndAreLostUntouched) {
    const struct {
        int index;
        const char* scene;
    } cases[] = {{LEVEL2, "levels/Level2.json"}, {LEVEL2 + 1, "levels/Level3.json"}};
    for (const auto& level : cases) {
        SCOPED_TRACE(level.scene);
        engine::Trace::ClearLines();
        StartUntouched(level.index);
        ASSERT_GT(RunUntilEnd(60 * 90), 0);
        EXPECT_EQ(Lines("LoadSystem", "LoadLevel").at(0)["scene"], level.scene);
        const auto meshes = Lines("Navigation", "MeshReady");
        ASSERT_FALSE(meshes.empty());
        EXPECT_EQ(meshes.back()["cached"], true);
        EXPECT_EQ(Lines("GameLoop", "OnLoseGame").size(), 1u);
        EXPECT_EQ(Lines("Player", "Hit").back()["health"], 0);
        Stop();
    }
}

// Levels 2 and 3 played on their own by a player who aims (shooting the crates, then each enemy
// where its armour leaves it open): every enemy dies and the level is won.
TEST_F(ScenarioTest, TheLaterLevelsAreWonByAPlayerWhoAims) {
    const struct {
        const char* scene;
        const char* input;
        size_t enemies;
    } cases[] = {{"levels/Level2.json", "Level2Aimed.json", 7}, {"levels/Level3.json", "Level3Aimed.json", 15}};
    for (const auto& level : cases) {
        SCOPED_TRACE(level.scene);
        engine::Trace::ClearLines();
        quiver::GameSession& game = Start(SHIPPED);
        Script(level.input);
        ASSERT_TRUE(game.StartScene(level.scene));
        ASSERT_GT(RunUntilEnd(60 * 120), 0);
        EXPECT_EQ(Lines("Enemy", "OnDead").size(), level.enemies);
        EXPECT_EQ(Lines("GameLoop", "OnWinGame").size(), 1u);
        EXPECT_TRUE(Lines("Player", "OnDead").empty());
        Stop();
    }
}

// Rooftops played by a player who aims: on his way the hero jumps both gaps and runs along the
// billboard's wall, the two patrolling men walk their paths (one a loop, one back and forth) until
// their waves start, then run to their spots and are shot there with the rest: the level is won.
TEST_F(ScenarioTest, RooftopsIsWonAcrossItsGapsAndWallWhilePatrolsWalkTillTheirWaves) {
    quiver::GameSession& game = Start(SHIPPED);
    Script("RooftopsAimed.json");
    ASSERT_TRUE(game.StartScene("levels/Rooftops.json"));
    ASSERT_GT(RunUntilEnd(60 * 120), 0);
    EXPECT_EQ(Lines("GameLoop", "OnWinGame").size(), 1u);
    EXPECT_TRUE(Lines("Player", "OnDead").empty());
    std::vector<std::string> dead;
    for (const auto& line : Lines("Enemy", "OnDead")) {
        dead.push_back(line["name"]);
    }
    EXPECT_THAT(dead, ::testing::UnorderedElementsAre("Ledge Left", "Ledge Right", "Chimney Walker", "Chimney Gunner",
                                                      "Tower Walker", "Tower Gunner", "Tower Bowman"));

    std::vector<int> crossed;
    for (const auto& line : Lines("AgentLinkMover", "FullEndJump")) {
        crossed.push_back(line["area"]);
    }
    EXPECT_THAT(crossed, ::testing::ElementsAre(2, 2, 4));
    ASSERT_EQ(Lines("AgentLinkMover", "StartJump").size(), 3u);
    EXPECT_EQ(Lines("AgentLinkMover", "EndJump").size(), 3u);

    // Each walker's points in the order he reached them, and when his patrol ended.
    const auto patrol = [](const std::string& name) {
        std::vector<int> points;
        int ended = -1;
        for (const std::string& text : engine::Trace::Lines()) {
            const json line = engine::Trace::Parse(text);
            if (line.value("source", "") == "EnemyPatrolBehaviour" && line.value("name", "") == name) {
                if (line.value("event", "") == "Arrive") {
                    points.push_back(line["point"]);
                } else {
                    ended = line["frame"];
                }
            }
        }
        return std::pair{points, ended};
    };
    const auto waveStart = [this](const std::string& name) {
        for (const auto& line : Lines("Wave", "OnActiveWave")) {
            if (line["name"] == name) {
                return line["frame"].get<int>();
            }
        }
        return -1;
    };
    const auto [loop, loopEnded] = patrol("Chimney Walker");
    const auto [beat, beatEnded] = patrol("Tower Walker");
    ASSERT_GE(loop.size(), 4u);
    EXPECT_THAT(std::vector<int>(loop.begin(), loop.begin() + 4), ::testing::ElementsAre(0, 1, 2, 0));
    ASSERT_GE(beat.size(), 5u);
    EXPECT_THAT(std::vector<int>(beat.begin(), beat.begin() + 5), ::testing::ElementsAre(0, 1, 2, 1, 0));
    EXPECT_EQ(loopEnded, waveStart("Chimneys"));
    EXPECT_EQ(beatEnded, waveStart("Tower"));
    // The jumps come before the second wave starts, the wall run before the last.
    const auto jumps = Lines("AgentLinkMover", "FullEndJump");
    EXPECT_LT(jumps[0]["frame"].get<int>(), waveStart("Chimneys"));
    EXPECT_LT(jumps[2]["frame"].get<int>(), waveStart("Tower"));
    std::vector<std::string> tookPositions;
    for (const auto& line : Lines("Enemy", "OnTookFightPosition")) {
        tookPositions.push_back(line["name"]);
    }
    EXPECT_THAT(tookPositions, ::testing::IsSupersetOf({"Chimney Walker", "Tower Walker"}));
    std::vector<std::string> errors;
    for (const auto& line : Lines("Log", "Log")) {
        if (line["level"] == "error") {
            errors.push_back(line["text"]);
        }
    }
    EXPECT_THAT(errors, ::testing::IsEmpty());
}

// Nobody touching the screen loses Rooftops to enemy fire at its first wave, its navigation mesh
// read from its up-to-date cache.
TEST_F(ScenarioTest, AnUntouchedRooftopsIsLost) {
    quiver::GameSession& game = Start(SHIPPED);
    game.Engine().Store().SetInt(std::string(MyPoliciesManager::PRIVACY_KEY), 1);
    game.Engine().Store().SetInt(std::string(MyPoliciesManager::TERMS_KEY), 1);
    ASSERT_TRUE(game.StartScene("levels/Rooftops.json"));
    ASSERT_GT(RunUntilEnd(60 * 90), 0);
    EXPECT_EQ(Lines("GameLoop", "OnLoseGame").size(), 1u);
    EXPECT_EQ(Lines("Player", "Hit").back()["health"], 0);
    const auto meshes = Lines("Navigation", "MeshReady");
    ASSERT_FALSE(meshes.empty());
    EXPECT_EQ(meshes.back()["cached"], true);
}

// The fire bow's arrow sets an enemy burning: he leaves his fighting spot and runs for his wave's
// fire place along the navigation mesh, in the burning run.
TEST_F(ScenarioTest, ABurningEnemyRunsForItsFirePlace) {
    quiver::GameSession& game = Start(SHIPPED);
    Script("Level2Aimed.json");
    ASSERT_TRUE(game.StartScene("levels/Level2.json"));
    const auto burning = [] {
        const std::vector<json> burns = Lines("EnemyBody", "Burn");
        return burns.empty() ? std::string() : burns.front().value("name", "");
    };
    int frames = 0;
    for (; burning().empty() && frames < 60 * 60; ++frames) {
        Tick();
    }
    ASSERT_EQ(burning(), "Light Gunner");
    engine::GameObject* enemy = game.Engine().Scenes().FindGameObject("Waves/Crossroads/Light Gunner");
    engine::GameObject* place = game.Engine().Scenes().FindGameObject("Waves/Crossroads/Fire Run");
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(place, nullptr);
    const auto distance = [&] { return glm::distance(enemy->GetTransform().Position(), place->GetTransform().Position()); };
    const float before = distance();
    Tick(45);
    ASSERT_TRUE(enemy->ActiveInHierarchy()) << "burnt out too soon to be seen running";
    EXPECT_LT(distance(), before - 1.5f);
}

// Killing every enemy of a wave, in whatever way, sends the hero on; killing all but one does not.
TEST_F(ScenarioTest, KillingEveryEnemyOfAWaveSendsTheHeroOn) {
    quiver::GameSession& game = StartUntouched(LEVEL1);
    const auto kill = [&game](std::string_view path) {
        engine::GameObject* enemy = game.Engine().Scenes().FindGameObject(path);
        ASSERT_NE(enemy, nullptr) << path;
        enemy->GetComponent<EnemyBody>()->ForceDead();
    };
    Tick(60 * 4);  // the hero stands at the gate
    kill("Waves/Gate/Gate Gunner");
    Tick(1);
    ASSERT_EQ(Lines("Wave", "OnWaveClear").size(), 2u);
    Tick(61);
    ASSERT_EQ(Lines("Player", "OnStartMoving").size(), 2u);
    Tick(60 * 12);  // he has walked to the lane
    ASSERT_EQ(Lines("Player", "OnEndMoving").size(), 2u);
    kill("Waves/Lane/Lane Left");
    Tick(60 * 3);
    EXPECT_EQ(Lines("Wave", "OnWaveClear").size(), 2u);
    EXPECT_EQ(Lines("Player", "OnStartMoving").size(), 2u);
    kill("Waves/Lane/Lane Right");
    Tick(61);
    EXPECT_EQ(Lines("Wave", "OnWaveClear").size(), 3u);
    EXPECT_EQ(Lines("Player", "OnStartMoving").size(), 3u);
}

// A fresh install opens on the tutorial: the panel comes up behind the consent pop-up, its accept
// button (tapped where it is drawn) puts it away, the aimed player wins the level, which stores
// the tutorial as complete and pulls the camera out; the next launch on that store, sent back to
// the tutorial, shows no panel.
TEST_F(ScenarioTest, AFreshInstallPlaysTheTutorialOnceAndStoresItsCompletion) {
    quiver::GameSession& game = StartFresh(-1, "TutorialAimed.json");
    ASSERT_GT(RunUntilEnd(60 * 90), 0);
    EXPECT_EQ(Lines("LoadSystem", "LoadLevel").at(0)["scene"], "levels/Tutorial.json");
    EXPECT_THAT(Events({"Tutorial", "GameLoop", "FinishCameraController"}),
                ::testing::ElementsAre("Tutorial/Show", "GameLoop/OnStartGame", "Tutorial/Accept", "GameLoop/OnWinGame",
                                       "Tutorial/Success", "GameLoop/OnEndGame", "FinishCameraController/Move"));
    EXPECT_EQ(Lines("Enemy", "OnDead").size(), 3u);
    EXPECT_EQ(game.Engine().Store().GetInt("TutorialComplete"), 1);
    EXPECT_EQ(game.Engine().Store().GetInt("levelIdKey"), LEVEL1);
    Stop();

    engine::Trace::ClearLines();
    StartUntouched(TUTORIAL);
    Tick(10);
    EXPECT_EQ(Lines("LoadSystem", "LoadLevel").at(0)["scene"], "levels/Tutorial.json");
    EXPECT_TRUE(Lines("Tutorial", "Show").empty());
    EXPECT_FALSE(GameLoop::Instance()->IsTutorial());
}

// While the tutorial panel is up a drag turns nothing and takes no stance.
TEST_F(ScenarioTest, TheCameraDoesNotTurnUnderTheTutorialPanel) {
    quiver::GameSession& game = StartFresh(TUTORIAL, "TutorialPanelDrag.json");
    engine::Transform* pivot = nullptr;
    glm::quat before{};
    for (int frame = 0; frame < 240; ++frame) {
        Tick();
        if (frame == 20) {
            pivot = &game.Engine().Scenes().FindGameObject("Hero/CameraPivot")->GetTransform();
            before = pivot->LocalRotation();
        }
    }
    ASSERT_NE(pivot, nullptr);
    EXPECT_TRUE(GameLoop::Instance()->IsTutorial());
    EXPECT_EQ(pivot->LocalRotation(), before);
    EXPECT_TRUE(Lines("ControlSystem", "ToFightingStance").empty());
}

// The armory opens on the weapon choice: the hero waits at the start, the camera pulled out; a tap
// on the fire bow's button gives him that bow, the start wave completes and he walks on, the
// camera eases back, and the bow he fights with is the fire bow.
TEST_F(ScenarioTest, TheArmoryChoiceDecidesTheBowTheLevelIsFoughtWith) {
    quiver::GameSession& game = StartFresh(ARMORY, "ArmoryFire.json");
    Tick(110);  // the tap on the button comes at frame 120
    EXPECT_EQ(game.Engine().Scenes().ActiveScene().Path(), "levels/Armory.json");
    EXPECT_TRUE(Lines("Player", "OnStartMoving").empty());
    EXPECT_FALSE(Player::Instance()->CanShoot());
    ASSERT_GT(RunUntilEnd(60 * 120), 0);
    const auto chosen = Lines("WeaponShop", "Choose");
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]["weapon"], "Fire");
    EXPECT_EQ(Lines("ShopCameraController", "Move").size(), 1u);
    EXPECT_GT(Lines("Player", "OnStartMoving").at(0)["frame"].get<int>(), chosen[0]["frame"].get<int>());
    const auto shots = Lines("PlayerShoot", "Shot");
    ASSERT_FALSE(shots.empty());
    for (const auto& shot : shots) {
        EXPECT_EQ(shot["weapon"], "Fire");
    }
    EXPECT_EQ(Lines("FinishCameraController", "Move").size(), 1u);
}

TEST_F(ScenarioTest, TheRunAfterAWinStartsOnTheNextLevel) {
    StartFresh(LEVEL1, "Level1Aimed.json");
    ASSERT_GT(RunUntilEnd(60 * 90), 0);  // the game ends on the win screen, before any continue
    ASSERT_EQ(Lines("GameLoop", "OnWinGame").size(), 1u);
    Stop();
    engine::Trace::ClearLines();
    Start(SHIPPED).Engine().Scenes().LoadScene(0);  // consent was given in the first run
    Tick(5);
    const auto load = Lines("LoadSystem", "LoadLevel").at(0);
    EXPECT_EQ(load["scene"], "levels/Armory.json");
    EXPECT_EQ(load["levelId"], LEVEL1 + 1);
    EXPECT_EQ(load["level"], 2);
}

TEST_F(ScenarioTest, ASingleImmediateStartWaveIsWonTwoFramesAfterTheStartWithoutWalking) {
    Start(SCENARIOS).Engine().Scenes().LoadScene("levels/OneWave.json");
    ASSERT_GT(RunUntilEnd(60), 0);
    const int started = Lines("GameLoop", "OnStartGame").at(0)["frame"];
    const int won = Lines("GameLoop", "OnWinGame").at(0)["frame"];
    EXPECT_EQ(won - started, 2);
    EXPECT_TRUE(Lines("Player", "OnStartMoving").empty());
}

// A first start: until the player accepts the consent pop-up the level waits behind it. Touches on
// the pop-up reach nothing but the pop-up, the hero stands where he is, no wave wakes, the level
// text waits to be read and the time scale is left alone; the level starts in the frame of the
// accept and then plays as always.
TEST_F(ScenarioTest, AFirstStartWaitsBehindTheConsentPopUp) {
    Start(SHIPPED, LEVEL1);
    Script("ConsentLate.json");
    session->Engine().Scenes().LoadScene(0);
    Tick(9);
    ASSERT_EQ(Lines("MyPoliciesManager", "Shown").size(), 1u);
    ASSERT_EQ(session->Engine().Scenes().ActiveScene().Path(), "levels/Level1.json");
    const auto heroPosition = [this] {
        return session->Engine().Scenes().FindGameObject("Hero")->GetTransform().Position();
    };
    const glm::vec3 standing = heroPosition();
    Tick(418 - 9);  // to the frame before the accept, past the drag and the tap on the pop-up
    EXPECT_EQ(heroPosition(), standing);
    EXPECT_EQ(session->Engine().Scenes().FindGameObject("Hud/Level")->GetComponent<engine::Text>()->GetColor().a, 1.0f);
    EXPECT_FALSE(GameLoop::Instance()->IsStartedGame());
    EXPECT_THAT(Events({"GameLoop", "Wave", "Player", "ControlSystem", "PlayerShoot", "Time"}), ::testing::IsEmpty());
    EXPECT_TRUE(Lines("MyAnalyticsManager", "LevelStart").empty());

    Tick(2);
    const auto starts = Lines("GameLoop", "OnStartGame");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["frame"], 420);
    EXPECT_EQ(Lines("MyPoliciesManager", "Accepted").at(0)["frame"], 420);
    ASSERT_GT(RunUntilEnd(60 * 90), 0);
    EXPECT_EQ(Lines("GameLoop", "OnLoseGame").size(), 1u);  // nobody aims
    EXPECT_NE(heroPosition(), standing);
}

// Scripted fingers go through the input system to the user interface: a tap on the button clicks
// it, a tap beside it does not.
TEST_F(ScenarioTest, FingersReachTheUserInterface) {
    quiver::GameSession& game = Start(SCENARIOS);
    std::unique_ptr<engine::GameDisplay> display = engine::GameDisplay::CreateHeadless(game.Engine());
    std::string error;
    ASSERT_TRUE(display->LoadInputTimeline((SCENARIOS / "ui/TapMiddle.json").string(), error)) << error;
    game.Engine().Scenes().LoadScene("ui/Button.json");
    for (int frame = 0; frame < 12; ++frame) {
        game.Engine().Tick();
        display->EndFrame();
    }
    const auto clicks = Lines("Ui", "Click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["object"], "Go");
    display.reset();
}

// The consent pop-up comes up on a fresh store, its link goes to the browser (none headless), the
// accept button stores both consents and closes it, and it never comes back.
TEST_F(ScenarioTest, ConsentIsAskedOnceAndKept) {
    quiver::GameSession& game = Start(SHIPPED);
    std::unique_ptr<engine::GameDisplay> display = engine::GameDisplay::CreateHeadless(game.Engine());
    std::string error;
    ASSERT_TRUE(display->LoadInputTimeline((SCENARIOS / "ui/Consent.json").string(), error)) << error;
    game.Engine().Scenes().LoadScene(0);
    for (int frame = 0; frame < 10; ++frame) {
        game.Engine().Tick();
        display->EndFrame();
    }
    EXPECT_EQ(Lines("MyPoliciesManager", "Shown").size(), 1u);
    const auto links = Lines("Links", "Open");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]["url"], "https://quiver-game.example/privacy");
    EXPECT_EQ(Lines("MyPoliciesManager", "Accepted").size(), 1u);
    EXPECT_EQ(game.Engine().Store().GetInt("PrivacyPolicyAccepted"), 1);
    EXPECT_EQ(game.Engine().Store().GetInt("TermOfServiceAccepted"), 1);
    EXPECT_EQ(game.Engine().Scenes().FindGameObject("Policy Popup(Clone)"), nullptr);
    display.reset();
    session.reset();

    engine::Trace::ClearLines();
    Start(SHIPPED).Engine().Scenes().LoadScene(0);
    for (int frame = 0; frame < 5; ++frame) {
        session->Engine().Tick();
    }
    EXPECT_TRUE(Lines("MyPoliciesManager", "Shown").empty());
}

// The local interstitial is a full-screen stand-in the player closes; its request is answered then,
// once.
TEST_F(ScenarioTest, TheInterstitialPlaceholderIsClosedByThePlayer) {
    StartFresh();
    Tick(61 * 60);
    int answered = 0;
    MyAdsManager::InterstitialShow([&answered] { ++answered; }, "default");
    Tick();
    engine::GameObject* placeholder = session->Engine().Scenes().FindGameObject("Ad Placeholder(Clone)");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(answered, 0);
    engine::GameObject* close = session->Engine().Scenes().FindGameObject("Ad Placeholder(Clone)/Close");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->Press();
    Tick();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(session->Engine().Scenes().FindGameObject("Ad Placeholder(Clone)"), nullptr);
    EXPECT_EQ(Lines("MyAdsManager", "InterstitialClosed").size(), 1u);
}

// The range started on its own, as `--scene` does, on a first start: the pop-up is accepted, a
// finger held and swept right, then left: the bow fires by itself at each board under the
// crosshair, every board is hit, the level is won, and nothing fires after that.
TEST_F(ScenarioTest, ATouchAndDragOnTheRangeHitsEveryTargetAndStopsAtTheEnd) {
    quiver::GameSession& game = Start(SHIPPED);
    Script("RangeSweep.json");
    ASSERT_TRUE(game.StartScene("levels/Range.json"));
    ASSERT_GT(RunUntilEnd(60 * 20), 0);
    Tick(120);  // a little longer: nothing more may fire
    std::vector<std::string> hit;
    for (const auto& contact : Lines("Arrow", "Contact")) {
        if (contact["damageable"] == true) {
            hit.push_back(contact["object"]);
        }
    }
    EXPECT_THAT(hit, ::testing::UnorderedElementsAre("Left", "Middle", "Right"));
    // Beaten boards lie down.
    const engine::GameObject* middle = game.Engine().Scenes().FindGameObject("Waves/Targets/Middle");
    ASSERT_NE(middle, nullptr);
    EXPECT_NEAR(middle->GetTransform().LocalEulerAngles().x, 275.0f, 1.0f);
    const int won = Lines("GameLoop", "OnWinGame").at(0)["frame"];
    for (const auto& shot : Lines("PlayerShoot", "Shot")) {
        EXPECT_LT(shot["frame"].get<int>(), won);
    }
}

// The range started on its own, as `--scene` does, has the level loader behind it: its win
// stores no progress and the win screen's continue goes on to the stored level, unchanged.
TEST_F(ScenarioTest, TheRangeOnItsOwnContinuesToTheStoredLevel) {
    quiver::GameSession& game = Start(SHIPPED, LEVEL2);
    game.Engine().Store().SetInt("levelKey", 2);
    Script("RangeSweep.json");
    ASSERT_TRUE(game.StartScene("levels/Range.json"));
    ASSERT_GT(RunUntilEnd(60 * 20), 0);
    ASSERT_EQ(Lines("GameLoop", "OnWinGame").size(), 1u);
    Tick(95 + 60);  // the win screen comes up and its button pops in
    engine::GameObject* button = game.Engine().Scenes().FindGameObject("WinScreen(Clone)/Button");
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->Press();
    Tick(30);
    const auto loads = Lines("LoadSystem", "LoadLevel");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0]["scene"], "levels/Range.json");
    EXPECT_EQ(loads[0]["levelId"], -1);
    EXPECT_EQ(loads[1]["scene"], "levels/Level2.json");
    EXPECT_EQ(loads[1]["level"], 2);
    EXPECT_EQ(loads[1]["levelId"], LEVEL2);
    EXPECT_EQ(game.Engine().Scenes().ActiveScene().Path(), "levels/Level2.json");
    EXPECT_EQ(game.Engine().Store().GetInt("levelKey"), 2);
    EXPECT_EQ(game.Engine().Store().GetInt("levelIdKey"), LEVEL2);
}

// The range started on its own plays itself again: from the restart button, and from the lose
// screen's try-again.
TEST_F(ScenarioTest, TheRangeOnItsOwnRestartsItself) {
    quiver::GameSession& game = Start(SHIPPED);
    Script("AcceptConsent.json");
    ASSERT_TRUE(game.StartScene("levels/Range.json"));
    Tick(30);
    const auto press = [&game](std::string_view path) {
        engine::GameObject* button = game.Engine().Scenes().FindGameObject(path);
        ASSERT_NE(button, nullptr) << path;
        button->GetComponent<engine::Button>()->Press();
    };
    press("Hud/Settings");  // the restart button is on the settings panel
    Tick(30);
    press("Hud/SettingsPanel/Restart");
    Tick(5);
    EXPECT_EQ(game.Engine().Scenes().ActiveScene().Path(), "levels/Range.json");
    EXPECT_EQ(Lines("GameLoop", "OnStartGame").size(), 2u);

    GameLoop::Instance()->LoseGame();
    Tick(95 + 60);
    press("LoseScreen(Clone)/Button");
    Tick(30);
    const auto loads = Lines("LoadSystem", "LoadLevel");
    ASSERT_EQ(loads.size(), 3u);
    for (const auto& load : loads) {
        EXPECT_EQ(load["scene"], "levels/Range.json");
    }
    EXPECT_EQ(game.Engine().Scenes().ActiveScene().Path(), "levels/Range.json");
    EXPECT_TRUE(GameLoop::Instance()->IsActivePlay());
}

// The range played as a person aims: the view is turned until the crosshair lies on a spot (as a
// drag would leave it), then a finger is held still. What the crosshair covers is what the camera
// shows there, and it is what the first arrow hits: boards at their middle and just inside an
// edge, where the pivot sees past them, and a low stick of dynamite that an arrow would drop under.
class RangeAimTest : public ScenarioTest {
protected:
    void LoadRange() {
        quiver::GameSession& game = Start(SHIPPED);
        display = engine::GameDisplay::CreateHeadless(game.Engine());
        game.Engine().Scenes().LoadScene("levels/Range.json");
        Frames(90);  // the hero has stepped onto the targets' wave point
    }
    void Frames(int count) {
        for (; count > 0; --count) {
            session->Engine().Tick();
            display->EndFrame();
        }
    }
    // Turns the camera pivot until the middle of the screen lies on `spot` (the camera moves with
    // the pivot, so a few rounds).
    void AimAt(const glm::vec3& spot) {
        engine::Transform& pivot = session->Engine().Scenes().FindGameObject("Hero/CameraPivot")->GetTransform();
        for (int round = 0; round < 8; ++round) {
            const engine::Camera& camera = *engine::Camera::Main();
            pivot.SetRotation(engine::rotation::LookRotation(spot - camera.GetGameObject().GetTransform().Position()));
            Frames(1);
        }
    }
    void HoldFinger(int frames) {
        std::string error;
        const int at = static_cast<int>(session->Engine().GetTime().FrameCount()) + 2;
        auto timeline = engine::InputTimeline::Parse(
            "[{\"frame\": " + std::to_string(at) + ", \"touch\": \"Began\", \"position\": [0.5, 0.4]}]", "hold", error);
        ASSERT_TRUE(timeline) << error;
        display->Input().SetTimeline(std::move(*timeline));
        Frames(frames);
    }
    // The object the crosshair covers: the first collider the camera sees through its middle.
    std::string UnderCrosshair() const {
        const engine::Camera& camera = *engine::Camera::Main();
        const glm::vec3 crosshair = session->Engine().Scenes().FindGameObject("Hud/Crosshair")->GetTransform().Position();
        const engine::Ray ray = camera.ScreenPointToRay(crosshair);
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(ray.origin, ray.direction, 100.0f, engine::Physics::DEFAULT_RAYCAST_LAYERS, hit,
                                      engine::QueryTriggers::Ignore)) {
            return "";
        }
        return hit.collider->GetGameObject().Name();
    }
    static std::string FirstHit() {
        const auto contacts = Lines("Arrow", "Contact");
        return contacts.empty() ? "" : contacts[0]["object"].get<std::string>();
    }

    std::unique_ptr<engine::GameDisplay> display;
};

TEST_F(RangeAimTest, TheArrowHitsWhatTheCrosshairCovers) {
    struct Case {
        const char* target;
        glm::vec3 spot;  // on the target's face towards the hero
    };
    const Case cases[] = {
        {"Left", {-1.2f, 1.2f, 15.87f}},
        {"Left", {-1.62f, 1.2f, 15.87f}},  // 8 cm inside the edge nearer the camera pivot
        {"Middle", {1.2f, 0.9f, 16.87f}},
        {"Middle", {1.695f, 1.2f, 16.87f}},  // the crosshair just on its edge
        {"Right", {3.82f, 0.6f, 14.87f}},
        {"Dynamite A", {3.2f, 0.3f, 6.85f}},
        {"Dynamite A", {3.2f, 0.12f, 6.85f}},  // its foot
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.target) + " at " + std::to_string(testCase.spot.x));
        engine::Trace::ClearLines();
        LoadRange();
        AimAt(testCase.spot);
        Frames(60);  // the crosshair settles
        EXPECT_EQ(UnderCrosshair(), testCase.target);
        HoldFinger(60);
        EXPECT_EQ(FirstHit(), testCase.target);
        display.reset();
        session.reset();
    }
}

// The whole loop of a win: the win screen comes up 1.5 s after the win, showing the level just won;
// its button (no interstitial is due yet) fades to the next level, which loads once.
TEST_F(ScenarioTest, TheWinScreenLeadsToTheNextLevel) {
    quiver::GameSession& game = StartFresh(LEVEL1, "Level1Aimed.json");
    const int won = RunUntilEnd(60 * 90);
    ASSERT_GT(won, 0);
    Tick(95);
    ASSERT_EQ(Lines("ScreenPresenter", "ShowScreen").size(), 1u);
    EXPECT_EQ(Lines("ScreenPresenter", "ShowScreen")[0]["screen"], "WinScreen");
    engine::GameObject* screen = game.Engine().Scenes().FindGameObject("WinScreen(Clone)");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(game.Engine().Scenes().FindGameObject("WinScreen(Clone)/Level")->GetComponent<engine::Text>()->GetText(),
              "LEVEL 1");
    engine::Button* button = game.Engine().Scenes().FindGameObject("WinScreen(Clone)/Button")->GetComponent<engine::Button>();
    Tick(60);  // the button pops in on real time
    button->Press();
    button->Press();  // a second tap does nothing more
    Tick(30);
    const auto loads = Lines("LoadSystem", "LoadLevel");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1]["scene"], "levels/Armory.json");
    EXPECT_EQ(loads[1]["level"], 2);
    EXPECT_EQ(Lines("MyAnalyticsManager", "LevelWin").size(), 1u);
    EXPECT_EQ(game.Engine().Scenes().ActiveScene().Path(), "levels/Armory.json");
}

// A level lost to enemy fire: the lose screen comes up 1.5 s after the loss, and its button fades
// to the same level again, with the same number, played afresh.
TEST_F(ScenarioTest, ALevelLostToEnemyFireShowsTheLoseScreenAndReplays) {
    quiver::GameSession& game = StartUntouched(LEVEL1);
    ASSERT_GT(RunUntilEnd(60 * 90), 0);
    ASSERT_EQ(Lines("Player", "OnDead").size(), 1u);
    ASSERT_EQ(Lines("GameLoop", "OnLoseGame").size(), 1u);
    Tick(95);
    const auto screens = Lines("ScreenPresenter", "ShowScreen");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0]["screen"], "LoseScreen");
    Tick(60);  // the button pops in on real time
    engine::GameObject* button = game.Engine().Scenes().FindGameObject("LoseScreen(Clone)/Button");
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->Press();
    Tick(30);
    const auto loads = Lines("LoadSystem", "LoadLevel");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1]["scene"], "levels/Level1.json");
    EXPECT_EQ(loads[1]["level"], 1);
    EXPECT_EQ(game.Engine().Scenes().ActiveScene().Path(), "levels/Level1.json");
    EXPECT_TRUE(GameLoop::Instance()->IsActivePlay());
    EXPECT_EQ(Player::Instance()->Health(), 5);
    EXPECT_EQ(Lines("GameLoop", "OnStartGame").size(), 2u);
}

}  // namespace

