#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "game/core/Singleton.h"

// Where advertisements come from. The game ships with the local back end (a placeholder
// interstitial the player closes); a store build plugs in a network's SDK behind the same calls.
class AdsBackend {
public:
    virtual ~AdsBackend() = default;
    virtual bool IsInterstitialLoaded() const = 0;
    // Starts showing; false when it could not. `closed` is called once the player has closed it.
    virtual bool ShowInterstitial(std::string_view place, std::function<void()> closed) = 0;
    virtual bool IsRewardedLoaded() const = 0;
};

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

// The local back end's full-screen stand-in for an advertisement: its close button ends it.
class AdPlaceholder : public engine::Component {
    QUIVER_COMPONENT(AdPlaceholder)

public:
    static void Reflect(auto& type) { type.Field("closeButton", &AdPlaceholder::closeButton); }

protected:
    void Awake() override;

private:
    void Close();

    engine::Ref<engine::Button> closeButton;
};

// The local back end: always loaded; showing raises Shown (the UI puts up a full-screen
// placeholder with a close button) and Close() ends it. Without a screen nobody closes it, so
// headless runs close it at once.
class LocalAdsBackend final : public AdsBackend {
public:
    bool IsInterstitialLoaded() const override { return true; }
    bool ShowInterstitial(std::string_view place, std::function<void()> closed) override;
    bool IsRewardedLoaded() const override { return true; }

    // The placeholder's close button.
    void Close();
    bool IsOpen() const { return static_cast<bool>(_closed); }

    // Raised with the place name when the placeholder should appear; with no subscriber (no
    // screen) the placeholder closes at once.
    engine::Event<std::string_view> Shown;

private:
    std::function<void()> _closed;
};
