#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "game/core/MoneyHandler.h"
#include "game/hud/FlyMoneyView.h"
#include "game/hud/MoneyView.h"
#include "tests/engine/TempFolder.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// How bursts split money with the default 15 coins of at least 10: shares add up to the amount
// and the last coin carries the remainder.
TEST(FlyMoneyViewTest, BurstsSplitTheAmountIntoCoins) {
    struct Case {
        int value;
        int count;
        int share;
        int lastShare;
    };
    const Case cases[] = {{35, 4, 8, 11}, {1000, 15, 66, 76}, {5, 1, 5, 5}, {10, 1, 10, 10}, {11, 2, 5, 6}, {150, 15, 10, 10}, {0, 0, 0, 0}, {-20, 0, 0, 0}};
    for (const Case& c : cases) {
        const FlyMoneyView::Shares shares = FlyMoneyView::SplitIntoCoins(c.value, 15, 10);
        EXPECT_EQ(shares.count, c.count) << c.value;
        EXPECT_EQ(shares.share, c.share) << c.value;
        EXPECT_EQ(shares.lastShare, c.lastShare) << c.value;
        if (shares.count > 0) {
            EXPECT_EQ(shares.share * (shares.count - 1) + shares.lastShare, c.value) << c.value;
        }
    }
}

// A HUD with a flying counter (coins from the middle to its coin) and a plain counter, over a
// store holding a balance of 40.
class MoneyViews : public ::testing::Test {
protected:
    MoneyViews() {
        run.engine.OpenStore(folder.File("store.db"));
        run.engine.Store().SetInt("DataValue MoneyDataKey", 40);
        run.engine.Scenes().RegisterScene("hud", [](engine::Scene& scene, std::string&) {
            engine::GameObject& hud = scene.CreateGameObject("Hud");
            engine::GameObject& spawn = scene.CreateGameObject("Spawn", &hud.GetTransform());
            engine::GameObject& coin = scene.CreateGameObject("Coin", &spawn.GetTransform());
            coin.SetActive(false);
            engine::GameObject& flying = scene.CreateGameObject("Flying", &hud.GetTransform());
            engine::GameObject& end = scene.CreateGameObject("End", &flying.GetTransform());
            end.GetTransform().SetPosition({400, 900, 0});
            engine::Text& text = scene.CreateGameObject("Value", &flying.GetTransform()).AddComponent<engine::Text>();
            FlyMoneyView& view = flying.AddComponent<FlyMoneyView>();
            Set(view, "viewMoneyText", engine::Ref<engine::Text>(&text));
            Set(view, "coinEndFlyPoint", engine::Ref<engine::Transform>(&end.GetTransform()));
            Set(view, "coinPrefab", engine::Ref<engine::Transform>(&coin.GetTransform()));
            Set(view, "spawnCoinParent", engine::Ref<engine::Transform>(&spawn.GetTransform()));
            engine::GameObject& plain = scene.CreateGameObject("Plain", &hud.GetTransform());
            engine::GameObject& icon = scene.CreateGameObject("Icon", &plain.GetTransform());
            engine::Text& plainText = scene.CreateGameObject("Value", &plain.GetTransform()).AddComponent<engine::Text>();
            MoneyView& counter = plain.AddComponent<MoneyView>();
            Set(counter, "viewMoneyText", engine::Ref<engine::Text>(&plainText));
            Set(counter, "coinIcon", engine::Ref<engine::Transform>(&icon.GetTransform()));
            return true;
        });
        run.engine.Scenes().LoadScene("hud");
        run.engine.Tick();
        view = run.engine.Scenes().FindGameObject("Hud/Flying")->GetComponent<FlyMoneyView>();
    }
    const std::string& Shown(const char* counter) {
        return run.engine.Scenes().FindGameObject(std::string("Hud/") + counter + "/Value")->GetComponent<engine::Text>()->GetText();
    }
    int ActiveCoins() {
        const engine::Transform& spawn = run.engine.Scenes().FindGameObject("Hud/Spawn")->GetTransform();
        int active = 0;
        for (size_t i = 0; i < spawn.ChildCount(); ++i) {
            active += spawn.GetChild(i).GetGameObject().ActiveSelf() ? 1 : 0;
        }
        return active;
    }
    void Seconds(float seconds) {
        for (int frame = static_cast<int>(seconds * 60.0f); frame > 0; --frame) {
            run.engine.Tick();
        }
    }

    engine::test::TempFolder folder;
    game::test::TracedEngine run;
    engine::TweenSystem tweens{run.engine};
    FlyMoneyView* view = nullptr;
};

// Both counters start at the stored balance; the plain one shows a change at once, the flying one
// counts it up coin by coin and reaches it when the last coin lands.
TEST_F(MoneyViews, CountersShowTheBalanceAndTheFlyingOneCountsUp) {
    EXPECT_EQ(Shown("Flying"), "40");
    EXPECT_EQ(Shown("Plain"), "40");
    ASSERT_TRUE(MoneyHandler::AddMoney(35));
    EXPECT_EQ(Shown("Plain"), "75");
    EXPECT_EQ(Shown("Flying"), "40");
    EXPECT_EQ(ActiveCoins(), 4);
    Seconds(0.5f);  // the first coins are still on their way
    EXPECT_LT(view->CurrentMoneyViewValue(), 75);
    Seconds(1.0f);
    EXPECT_EQ(view->CurrentMoneyViewValue(), 75);
    EXPECT_EQ(Shown("Flying"), "75");
    EXPECT_EQ(ActiveCoins(), 0);
    EXPECT_EQ(view->IdleCoins(), 15u);
}

// Two bursts at once take separate coins (4 and 15: the pool of 15 grows by 4), each share is
// counted once, and every coin is back in the pool afterwards.
TEST_F(MoneyViews, TwoBurstsAtOnceUseSeparateCoins) {
    ASSERT_EQ(view->AllCoins(), 15u);
    MoneyHandler::AddMoney(35);
    MoneyHandler::AddMoney(1000);
    EXPECT_EQ(ActiveCoins(), 19);
    EXPECT_EQ(view->AllCoins(), 19u);
    EXPECT_EQ(view->IdleCoins(), 0u);
    Seconds(1.5f);
    EXPECT_EQ(view->CurrentMoneyViewValue(), 1075);
    EXPECT_EQ(Shown("Flying"), "1075");
    EXPECT_EQ(ActiveCoins(), 0);
    EXPECT_EQ(view->IdleCoins(), 19u);
    EXPECT_EQ(view->AllCoins(), 19u);
}

}  // namespace
