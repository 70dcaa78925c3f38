/*
 * Checks when a wave of aggressors turns hostile and when it counts as cleared. Each test builds a
 * level from short wave descriptions, completes the start wave and then drives activation, stance,
 * hits and deaths by hand. Test aggressors write to a shared log as they turn hostile, so its
 * order and length show who was woken and how often. Outcomes are read from the wave, the
 * controller, the hero and the game loop, after extra frames where a delay applies.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/aggressors/AggressorWave.h"
#include "game/core/GameLoop.h"
#include "game/player/Player.h"
#include "game/waves/StartWave.h"
#include "game/waves/WaveController.h"
#include "tests/game/GameTestSupport.h"

namespace {

using ::testing::ElementsAre;

// Shared by all test aggressors and emptied by Build, so each level starts with a clean log.
std::vector<std::string> g_log;

// An aggressor that notes when it turns hostile.
class TestAggressor : public Aggressor {
    QUIVER_COMPONENT(TestAggressor)

public:
    void StartAggro() override {
        // Notes the call only when neither flag bars it. A second call on a living aggressor would
        // add a second line, which is how the tests notice a wave that starts twice.
        if (!_isDead && !_specialConditionsToAggro) {
            g_log.push_back("aggro " + Name());
        }
        Aggressor::StartAggro();
    }
    void SetSpecialConditions() { _specialConditionsToAggro = true; }
};

// Tests fill this by position: {true, false, 2} is a wave that starts on activation, ignores the
// stance and has two enemies.
struct WaveSetup {
    bool startAtActivate = false;
    bool startAtStance = true;
    int aggressors = 2;
};

class AggressorWaveTest : public ::testing::Test {
public:
    // A level: GameLoop, the hero, a controller with an immediate start wave and fighting waves.
    void Build(std::vector<WaveSetup> setups) {
        g_log.clear();
        // The builder keeps its own copy of the setups, so it doesn't depend on the caller's list.
        // Tests that loop call Build again, which registers the level anew under the same name.
        run.engine.Scenes().RegisterScene("level", [setups](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            scene.CreateGameObject("Hero").AddComponent<Player>();
            engine::GameObject& controller = scene.CreateGameObject("Waves");
            controller.AddComponent<WaveController>();
            // Created before the fighting waves, so it takes index 0 and WaveAt(1) is the object
            // named "wave1".
            StartWave& start = scene.CreateGameObject("start", &controller.GetTransform()).AddComponent<StartWave>();
            game::test::Set(start, "_immediatelyStart", true);
            for (size_t w = 0; w < setups.size(); ++w) {
                engine::GameObject& object = scene.CreateGameObject("wave" + std::to_string(w + 1), &controller.GetTransform());
                AggressorWave& wave = object.AddComponent<AggressorWave>();
                game::test::Set(wave, "_startAtActivate", setups[w].startAtActivate);
                game::test::Set(wave, "_startAtGetFightingStance", setups[w].startAtStance);
                for (int a = 0; a < setups[w].aggressors; ++a) {
                    // Names join the wave number and a letter: the second enemy of the first wave
                    // is "enemy1b".
                    scene.CreateGameObject("enemy" + std::to_string(w + 1) + char('a' + a), &object.GetTransform())
                        .AddComponent<TestAggressor>();
                }
            }
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
        // Fetched again by each Build, since a new level brings a new controller and hero.
        controller = WaveController::Instance();
        hero = Player::Instance();
        controller->GetCurrentWave()->ActiveWave();  // the start wave completes
        run.engine.Tick();
    }

    // The cast is unchecked and index 0 holds the start wave, so pass 1 or more.
    AggressorWave& WaveAt(size_t index) { return static_cast<AggressorWave&>(*controller->Waves()[index]); }
    TestAggressor& Enemy(size_t wave, size_t index) {
        return static_cast<TestAggressor&>(*WaveAt(wave).Agresses()[index]);
    }
    void RunFrames(int frames) {
        for (; frames > 0; --frames) {
            run.engine.Tick();
        }
    }

    game::test::TracedEngine run;
    WaveController* controller = nullptr;
    Player* hero = nullptr;
};

TEST_F(AggressorWaveTest, EachTriggerStartsTheWholeWaveOnce) {
    struct Case {
        const char* name;
        WaveSetup setup;
        void (*trigger)(AggressorWaveTest&);
    };
    const Case cases[] = {
        {"activation", {true, false, 2}, [](AggressorWaveTest& t) { t.WaveAt(1).ActiveWave(); }},
        {"fighting stance on the current wave", {false, true, 2},
         [](AggressorWaveTest& t) {
             // The stance counts only for the current wave, so the wave is made current first.
             t.WaveAt(1).ActiveWave();
             EXPECT_TRUE(g_log.empty()) << "activation alone must not start it";
             t.hero->SetReadyToShoot(true);
         }},
        {"a hit on one aggressor before the wave is current", {false, false, 2},
         [](AggressorWaveTest& t) { t.Enemy(1, 1).GetDamage(); }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Build({testCase.setup});
        testCase.trigger(*this);
        // The order is that of creation, even in the last case, where the second enemy is the one
        // hit.
        EXPECT_THAT(g_log, ElementsAre("aggro enemy1a", "aggro enemy1b"));
        EXPECT_TRUE(WaveAt(1).FightStarted());
        // Later triggers do nothing more.
        Enemy(1, 0).GetDamage();
        hero->SetReadyToShoot(true);
        EXPECT_EQ(g_log.size(), 2u);
    }
}

TEST_F(AggressorWaveTest, StanceWhileAnotherWaveIsCurrentStartsNothing) {
    Build({{false, true, 1}, {false, true, 1}});
    WaveAt(1).ActiveWave();
    hero->SetReadyToShoot(true);
    EXPECT_THAT(g_log, ElementsAre("aggro enemy1a"));
    EXPECT_FALSE(WaveAt(2).FightStarted());
}

TEST_F(AggressorWaveTest, SpecialConditionsKeepTheBaseFromTurningHostile) {
    Build({{true, false, 2}});
    Enemy(1, 0).SetSpecialConditions();
    int hostile = 0;
    // The log repeats the flag check in the test class, so it can't prove what the base does; the
    // base's own event can.
    Enemy(1, 0).OnStartAggro.Subscribe(nullptr, [&hostile] { ++hostile; });
    WaveAt(1).ActiveWave();
    EXPECT_EQ(hostile, 0);
    EXPECT_THAT(g_log, ElementsAre("aggro enemy1b"));
}

TEST_F(AggressorWaveTest, TheLastDeathInAnyOrderClearsTheWave) {
    // Only the first list names its type; the loop deduces the element type from it and converts
    // the others.
    for (const std::vector<size_t>& order : {std::vector<size_t>{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}) {
        Build({{true, false, 3}});
        int enemyDeaths = 0;
        controller->OnEnemyDead.Subscribe(nullptr, [&enemyDeaths] { ++enemyDeaths; });
        WaveAt(1).ActiveWave();
        // The pointers are taken before the first death, so the indices in the order keep their
        // meaning whatever the wave does with its list.
        std::vector<TestAggressor*> enemies{&Enemy(1, 0), &Enemy(1, 1), &Enemy(1, 2)};
        for (size_t step = 0; step < order.size(); ++step) {
            enemies[order[step]]->Dead();
            enemies[order[step]]->Dead();  // a second death raises nothing
            // With three enemies this expects false, false and then true.
            EXPECT_EQ(WaveAt(1).AlreadyActivated(), step + 1 == order.size());
        }
        EXPECT_EQ(enemyDeaths, 3);
        EXPECT_TRUE(hero->IsMovingPrepare());
        // 60 frames make up the second, and one more lets the result take effect.
        RunFrames(61);  // the hero's delay after the last enemy: 1 s
        EXPECT_EQ(WaveAt(1).State(), WaveState::Passed);
        EXPECT_TRUE(GameLoop::Instance()->IsWinGame());
    }
}

TEST_F(AggressorWaveTest, AWaveClearedBeforeItsTurnPassesWithoutHoldingTheHero) {
    // Wave 2 has both automatic triggers off, so only the hit below can wake it.
    Build({{true, false, 1}, {false, false, 1}});
    WaveAt(1).ActiveWave();  // the hero fights wave 1 ...
    Enemy(2, 0).GetDamage();  // ... and wakes and kills wave 2 from afar
    Enemy(2, 0).Dead();
    EXPECT_TRUE(WaveAt(2).AlreadyActivated());
    EXPECT_FALSE(hero->IsMovingPrepare());
    RunFrames(61);
    EXPECT_EQ(WaveAt(2).State(), WaveState::Passed);
    EXPECT_FALSE(GameLoop::Instance()->IsWinGame());
    // Passing wave 2 early doesn't move the controller on: wave 1 stays current while its enemy
    // lives.
    EXPECT_EQ(controller->GetCurrentWave(), &WaveAt(1));

    Enemy(1, 0).Dead();  // wave 1's last enemy: nothing is left to fight
    RunFrames(61);
    // Wave 2 has already passed, so the win comes without it ever being activated.
    EXPECT_TRUE(GameLoop::Instance()->IsWinGame());
    EXPECT_EQ(run.Events("Aggressor"), (std::vector<std::string>{"OnDead", "OnDead"}));
}

TEST_F(AggressorWaveTest, WaitForStartAggroOfZeroTurnsHostileNextFrame) {
    Build({{false, false, 1}});
    Enemy(1, 0).WaitAndStartAggro(0.0f);
    EXPECT_TRUE(g_log.empty());
    run.engine.Tick();
    EXPECT_THAT(g_log, ElementsAre("aggro enemy1a"));
}

}  // namespace
