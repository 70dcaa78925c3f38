/*
 * Decides whether an interstitial may show and relays rewarded availability to listeners. Static
 * calls go to the single instance; Show wraps the caller's callback in a shared Request, so the
 * refusal, the close and the failure timeout can each try to answer it and only the first
 * succeeds. Showing needs no other interstitial open, a loaded back end and game time at or past
 * the next allowed time, which each close moves forward.
 */
#include "game/services/MyAdsManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "game/services/LocalAdsBackend.h"

struct MyAdsManager::Request {
    std::function<void()> closed;
    std::string place;
    bool answered = false;

    void Answer() {
        if (!answered) {
            // Set before the call, so a callback that leads back here cannot be run twice.
            answered = true;
            if (closed) {
                closed();
            }
        }
    }
};

void MyAdsManager::Awake() {
    engine::DontDestroyOnLoad(GetGameObject());
    // Without a template nothing subscribes to Shown here, and a local back end with no subscriber
    // closes its interstitial immediately.
    if (_placeholderTemplate.Get() != nullptr) {
        if (auto* local = dynamic_cast<LocalAdsBackend*>(&Backend())) {
            local->Shown.Subscribe<&MyAdsManager::ShowPlaceholder>(this);
        }
    }
}

void MyAdsManager::ShowPlaceholder(std::string_view place) {
    (void)place;
    if (const engine::GameObject* placeholder = _placeholderTemplate.Get()) {
        // The copy is kept across scene loads, so a scene change cannot remove it before its close
        // button has reported back.
        engine::DontDestroyOnLoad(engine::Instantiate(*placeholder));
    }
}

void MyAdsManager::InterstitialShow(std::function<void()> interstitialClosed, std::string_view placeName) {
    Instance()->Show(std::move(interstitialClosed), placeName);
}

engine::SubscriptionToken MyAdsManager::RewardedEnable(const engine::Object* owner, std::function<void(bool)> callback) {
    MyAdsManager& manager = *Instance();
    const bool available = manager.Backend().IsRewardedLoaded();
    const engine::SubscriptionToken token = manager._rewardedAvailability.Subscribe(owner, callback);
    // The new listener learns the current state directly, before the caller has received its
    // token; other listeners are not notified.
    callback(available);
    return token;
}

void MyAdsManager::RewardedDisable(engine::SubscriptionToken token) {
    Instance()->_rewardedAvailability.Unsubscribe(token);
}

AdsBackend& MyAdsManager::Backend() {
    // Created on first use, so a back end set earlier is kept and no local one is made.
    if (!_backend) {
        _backend = std::make_unique<LocalAdsBackend>();
    }
    return *_backend;
}

void MyAdsManager::SetBackend(std::unique_ptr<AdsBackend> backend) {
    _backend = std::move(backend);
}

void MyAdsManager::NotifyRewardedAvailability(bool available) {
    _rewardedAvailability.Raise(available);
}

void MyAdsManager::Show(std::function<void()> closed, std::string_view place) {
    // The place is copied into a string because the view may not outlive this call, while the
    // request can wait for the close.
    auto request = std::make_shared<Request>(Request{std::move(closed), std::string(place)});
    const double now = GetEngine().GetTime().GameTime();
    if (_nextAllowedTime < 0.0) {
        // Counted from start-up: the manager is made on first use, at the latest, so game time
        // since the engine started is the time since start-up.
        _nextAllowedTime = interstitialFirstTimer;
    }
    // With the default timers, a request at 45 s is answered at once and one at 70 s may show; if
    // that closes at 75 s, the next is allowed from 115 s.
    if (_showing || !Backend().IsInterstitialLoaded() || now < _nextAllowedTime) {
        request->Answer();
        return;
    }
    // Set before the call because the back end may close within it, as the local one does without
    // a subscriber; set afterwards, the flag would stay true.
    _showing = true;
    engine::Trace::Event("MyAdsManager", "InterstitialShow").Field("place", place);
    const engine::ObjectHandle self = Handle();
    const bool shown = Backend().ShowInterstitial(place, [this, self, request] {
        // If the manager has been destroyed its members must not be touched, but the caller still
        // gets its answer.
        if (engine::Object::IsAlive(self)) {
            _showing = false;
            _nextAllowedTime = GetEngine().GetTime().GameTime() + interstitialLoopTimer;
            engine::Trace::Event("MyAdsManager", "InterstitialClosed").Field("place", request->place);
        }
        request->Answer();
    });
    if (!shown) {
        _showing = false;
        engine::Log::Warning("The interstitial at \"{}\" failed to show", request->place);
        // The request is shared with the routine, so a close callback that arrives as well cannot
        // answer a second time.
        StartRoutine(CallBackAfterFailedShow(request));
    }
}

engine::Routine MyAdsManager::CallBackAfterFailedShow(std::shared_ptr<Request> request) {
    co_await engine::WaitRealSeconds(FAILED_SHOW_TIMEOUT);
    request->Answer();
}
