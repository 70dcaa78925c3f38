#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/services/LocalAdsBackend.h"
#include "game/services/MyAdsManager.h"
#include "tests/game/GameTestSupport.h"

namespace {

// A back end whose interstitial is loaded but never manages to show.
class BrokenBackend final : public AdsBackend {
public:
    bool IsInterstitialLoaded() const override { return true; }
    bool ShowInterstitial(std::string_view, std::function<void()>) override { return false; }
    bool IsRewardedLoaded() const override { return false; }
};

class MyAdsManagerTest : public ::testing::Test {
protected:
    MyAdsManagerTest() {
        manager = MyAdsManager::Instance();
        local = static_cast<LocalAdsBackend*>(&manager->Backend());
        // A screen that puts the placeholder up and waits for the player.
        local->Shown.Subscribe(nullptr, [this](std::string_view place) { shownAt.emplace_back(place); });
    }

    void RunSeconds(double seconds) {
        for (int frames = static_cast<int>(seconds * 60.0 + 0.5); frames > 0; --frames) {
            run.engine.Tick();
        }
    }
    // Asks for an interstitial; the returned counter says how often its callback ran.
    std::shared_ptr<int> Ask() {
        auto calls = std::make_shared<int>(0);
        MyAdsManager::InterstitialShow([calls] { ++*calls; }, "default");
        return calls;
    }

    game::test::TracedEngine run;
    MyAdsManager* manager = nullptr;
    LocalAdsBackend* local = nullptr;
    std::vector<std::string> shownAt;
};

TEST_F(MyAdsManagerTest, IntervalsGateTheInterstitialAndTheCallbackRunsOnce) {
    run.engine.Tick();
    auto early = Ask();  // within the first 60 s
    EXPECT_EQ(*early, 1);
    EXPECT_TRUE(shownAt.empty());

    RunSeconds(60.0);
    auto first = Ask();
    EXPECT_EQ(*first, 0);
    EXPECT_THAT(shownAt, ::testing::ElementsAre("default"));
    auto whileShowing = Ask();  // one is showing already
    EXPECT_EQ(*whileShowing, 1);
    RunSeconds(5.0);  // the player takes his time; the interval counts from the close
    local->Close();
    local->Close();
    EXPECT_EQ(*first, 1);

    RunSeconds(39.5);
    EXPECT_EQ(*Ask(), 1);
    EXPECT_EQ(shownAt.size(), 1u);
    RunSeconds(0.6);
    auto second = Ask();
    EXPECT_EQ(shownAt.size(), 2u);
    local->Close();
    EXPECT_EQ(*second, 1);

    const auto lines = run.Lines("MyAdsManager");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "InterstitialShow");
    EXPECT_EQ(lines[1]["event"], "InterstitialClosed");
    EXPECT_EQ(lines[1]["place"], "default");
}

TEST_F(MyAdsManagerTest, AFailedShowCallsBackAfterAShortRealTimeWait) {
    manager->SetBackend(std::make_unique<BrokenBackend>());
    RunSeconds(61.0);
    run.engine.GetTime().SetTimeScale(0.0f);  // the win screen may have paused the game
    auto calls = Ask();
    EXPECT_EQ(*calls, 0);
    RunSeconds(MyAdsManager::FAILED_SHOW_TIMEOUT + 0.1);
    EXPECT_EQ(*calls, 1);
    RunSeconds(2.0);
    EXPECT_EQ(*calls, 1);
    EXPECT_FALSE(manager->IsShowing());
}

TEST_F(MyAdsManagerTest, RewardedAvailabilityIsToldAtOnceAndOnChange) {
    std::vector<bool> told;
    const auto token = MyAdsManager::RewardedEnable(nullptr, [&told](bool available) { told.push_back(available); });
    manager->NotifyRewardedAvailability(false);
    MyAdsManager::RewardedDisable(token);
    manager->NotifyRewardedAvailability(true);
    EXPECT_THAT(told, ::testing::ElementsAre(true, false));
}

}  // namespace
