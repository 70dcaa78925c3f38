/*
 * Checks that ten hits earn a button, that pressing it slows the game for a while, and that a walk
 * interrupts both. The fixture loads a hero, a button and the control that ties them together,
 * with the button wired into the control by field name. Tests then feed hit counts to the hero and
 * read two results: whether the button object is active, and the engine's time scale.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/GameLoop.h"
#include "game/player/Player.h"
#include "game/player/SlowMoControl.h"
#include "tests/game/GameTestSupport.h"

namespace {

// The hero with the walk hooks a walking component would use.
class WalkingHero : public Player {
    QUIVER_COMPONENT(WalkingHero)

public:
    void BeginWalk() { PrepareForMoving(); }
    void EndWalk() { StopMoving(); }
};

class SlowMoControlTest : public ::testing::Test {
protected:
    SlowMoControlTest() {
        run.engine.Scenes().RegisterScene("level", [](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            scene.CreateGameObject("Hero").AddComponent<WalkingHero>();
            engine::Button& button = scene.CreateGameObject("SlowMo").AddComponent<engine::Button>();
            SlowMoControl& control = scene.CreateGameObject("Control").AddComponent<SlowMoControl>();
            const engine::ComponentType& type = control.Type();
            *static_cast<engine::Ref<engine::Button>*>(type.FindField("_slowButton")->Address(type.FieldOwner(control))) =
                &button;
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
        hero = static_cast<WalkingHero*>(Player::Instance());
        // The button is already hidden at this point, and the lookup by path still finds it.
        button = run.engine.Scenes().ActiveScene().FindByPath("SlowMo");
    }
    void RunSeconds(double seconds) {
        for (int frames = static_cast<int>(seconds * 60.0 + 0.5); frames > 0; --frames) {
            run.engine.Tick();
        }
    }
    float Scale() const { return run.engine.GetTime().TimeScale(); }

    game::test::TracedEngine run;
    WalkingHero* hero = nullptr;
    engine::GameObject* button = nullptr;
};

TEST_F(SlowMoControlTest, TenHitsEarnTheButtonWhichSlowsTheGameForThreeRealSeconds) {
    EXPECT_FALSE(button->ActiveSelf());
    // The count is written one step at a time, as real hits would raise it, and nine must not be
    // enough.
    for (int hit = 1; hit <= 9; ++hit) {
        hero->SetHitCount(hit);
    }
    EXPECT_FALSE(button->ActiveSelf());
    hero->SetHitCount(10);
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_EQ(hero->HitCount(), 0);  // counting starts again at once

    button->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    // The two runs bracket the end of the effect: at 2.9 s it still holds, at 3.1 s it is over.
    // Slowed time would have reached only about 1.55 s by then.
    RunSeconds(2.9);
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // at() throws if nothing was traced, so a missing vibration fails the test instead of reading
    // past the end.
    EXPECT_EQ(run.Lines("MyVibration").at(0)["type"], "LightImpact");
}

TEST_F(SlowMoControlTest, AWalkStopsTheSlowMotionAndHidesAnEarnedButtonUntilArrival) {
    hero->SetHitCount(10);
    button->GetComponent<engine::Button>()->Press();
    hero->SetHitCount(10);  // earned again while slowed
    hero->BeginWalk();
    // No frame is run in this test: the walk resets the scale and hides the button within the call
    // itself.
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(button->ActiveSelf());
    hero->EndWalk();
    // The walk only hid the button; the ten hits that earned it are not lost.
    EXPECT_TRUE(button->ActiveSelf());
}

}  // namespace
