#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/aggressors/AggressorWave.h"
#include "game/core/GameLoop.h"
#include "game/hud/PlayerUI.h"
#include "game/player/Player.h"
#include "game/waves/WaveController.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// The share of the bar a health fills, for health in and out of range and a maximum of 0.
TEST(PlayerUITest, HealthFractionStaysInsideTheBar) {
    struct Case {
        int health;
        int maxHealth;
        float fraction;
    };
    const Case cases[] = {{3, 5, 0.6f}, {5, 5, 1.0f}, {0, 5, 0.0f}, {-2, 5, 0.0f}, {7, 5, 1.0f}, {3, 0, 0.0f}, {0, 0, 0.0f}, {2, -4, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(PlayerUI::HealthFraction(c.health, c.maxHealth), c.fraction) << c.health << " of " << c.maxHealth;
    }
}

// A hero that can be walked by hand.
class WalkingHero : public Player {
    QUIVER_COMPONENT(WalkingHero)

public:
    void BeginWalk() {
        PrepareForMoving();
        StartMoving();
    }
    void EndWalk() { StopMoving(); }
};

// The hero with 5 health, a wave controller with a shop wave, and the HUD: a 400-unit health
// bar and a crosshair.
class PlayerUILevel : public ::testing::Test {
protected:
    PlayerUILevel() {
        run.engine.Scenes().RegisterScene("level", [](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            scene.CreateGameObject("Hero").AddComponent<WalkingHero>();
            engine::GameObject& waves = scene.CreateGameObject("Waves");
            waves.AddComponent<WaveController>();
            engine::GameObject& shop = scene.CreateGameObject("Shop", &waves.GetTransform());
            shop.AddComponent<AggressorWave>();
            engine::GameObject& hud = scene.CreateGameObject("Hud");
            engine::GameObject& bar = scene.CreateGameObject("Health", &hud.GetTransform());
            bar.AddComponent<engine::RectTransform>().SetSizeDelta({400, 40});
            engine::GameObject& aim = scene.CreateGameObject("Crosshair", &hud.GetTransform());
            PlayerUI& ui = hud.AddComponent<PlayerUI>();
            Set(ui, "_healthPanel", engine::Ref<engine::RectTransform>(bar.GetComponent<engine::RectTransform>()));
            Set(ui, "aimImage", engine::Ref<engine::GameObject>(&aim));
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
        hero = static_cast<WalkingHero*>(Player::Instance());
        ui = run.engine.Scenes().FindGameObject("Hud")->GetComponent<PlayerUI>();
    }
    // A hit lands after the hero's hit flash.
    void HitAndWait(int damage) {
        hero->Hit(damage);
        for (int frame = 0; frame < 30; ++frame) {
            run.engine.Tick();
        }
    }
    float BarWidth() const { return ui->HealthPanel()->SizeDelta().x; }
    bool AimShown() const { return ui->AimImage()->ActiveSelf(); }

    game::test::TracedEngine run;
    WalkingHero* hero = nullptr;
    PlayerUI* ui = nullptr;
};

// Each hit shortens the bar: 3 of 5 is 60 % of it, and a hit past 0 leaves it empty, not
// negative; the trace says the health and the width.
TEST_F(PlayerUILevel, TheBarShowsTheHealthLeft) {
    ASSERT_EQ(hero->Health(), 5);
    EXPECT_FLOAT_EQ(BarWidth(), 400.0f);
    HitAndWait(1);
    HitAndWait(1);
    EXPECT_FLOAT_EQ(BarWidth(), 240.0f);
    EXPECT_FLOAT_EQ(ui->HealthPanel()->SizeDelta().y, 40.0f);
    HitAndWait(10);  // the health reads -7 when the bar is told
    EXPECT_FLOAT_EQ(BarWidth(), 0.0f);
    const auto lines = run.Lines("PlayerUI");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0]["value"], 5);
    EXPECT_FLOAT_EQ(lines[0]["width"].get<float>(), 400.0f);
    EXPECT_EQ(lines[2]["value"], 3);
    EXPECT_FLOAT_EQ(lines[2]["width"].get<float>(), 240.0f);
}

// The crosshair goes while the hero walks, comes back when he arrives and when a weapon is
// chosen in the shop, and goes for good when the level ends.
TEST_F(PlayerUILevel, TheCrosshairShowsOnlyAtWavePoints) {
    EXPECT_TRUE(AimShown());
    EXPECT_EQ(ui->State(), AimUIState::Active);
    hero->BeginWalk();
    EXPECT_FALSE(AimShown());
    EXPECT_EQ(ui->State(), AimUIState::Ready);
    hero->EndWalk();
    EXPECT_TRUE(AimShown());
    hero->BeginWalk();
    run.engine.Scenes().FindGameObject("Waves/Shop")->GetComponent<AggressorWave>()->EndShopping.Raise();
    EXPECT_TRUE(AimShown());
    EXPECT_EQ(ui->State(), AimUIState::Active);
    GameLoop::Instance()->WinGame();
    EXPECT_FALSE(AimShown());
    EXPECT_EQ(ui->State(), AimUIState::Ready);
}

}  // namespace
