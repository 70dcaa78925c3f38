#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/Singleton.h"
#include "game/services/AdsBackend.h"

// The ads facade. InterstitialShow calls its callback exactly once per request: at once when an
// advertisement is already showing, none is loaded or the interval has not passed (60 s of game
// time after start-up, then 40 s after each interstitial closes); otherwise when the interstitial
// closes — or, when it fails to show, after a short real-time wait, so the caller never hangs.
// Lives on "[SINGLETON]MyAdsManager", which survives scene loads.
class MyAdsManager : public Singleton<MyAdsManager>, public IDestroyOnLoad {
    QUIVER_COMPONENT(MyAdsManager)

public:
    static void Reflect(auto& type) {
        type.Field("interstitialFirstTimer", &MyAdsManager::interstitialFirstTimer)
            .Field("interstitialLoopTimer", &MyAdsManager::interstitialLoopTimer)
            .Field("_placeholderTemplate", &MyAdsManager::_placeholderTemplate);
    }

    // Real seconds after which a show that failed calls back anyway.
    static constexpr float FAILED_SHOW_TIMEOUT = 0.5f;

    static void InterstitialShow(std::function<void()> interstitialClosed, std::string_view placeName);
    // Subscribes to rewarded availability and calls at once with the current state.
    static engine::SubscriptionToken RewardedEnable(const engine::Object* owner, std::function<void(bool)> callback);
    static void RewardedDisable(engine::SubscriptionToken token);

    // The back end in use (the local one unless another was set); the manager owns it.
    AdsBackend& Backend();
    void SetBackend(std::unique_ptr<AdsBackend> backend);
    // Back ends call this when rewarded availability changes.
    void NotifyRewardedAvailability(bool available);
    bool IsShowing() const { return _showing; }

protected:
    // Placed in the loader scene, it stays for the whole run, so its intervals do too.
    void Awake() override;

private:
    struct Request;

    void Show(std::function<void()> closed, std::string_view place);
    engine::Routine CallBackAfterFailedShow(std::shared_ptr<Request> request);

    void ShowPlaceholder(std::string_view place);

    // The full-screen stand-in the local back end shows (an AdPlaceholder on its root).
    engine::Ref<engine::GameObject> _placeholderTemplate;
    float interstitialFirstTimer = 60.0f;
    float interstitialLoopTimer = 40.0f;
    double _nextAllowedTime = -1.0;  // game time; below 0 until the first use sets it
    bool _showing = false;
    std::unique_ptr<AdsBackend> _backend;
    engine::Event<bool> _rewardedAvailability;
};
