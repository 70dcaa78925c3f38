#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Event.h"
#include "game/services/AdsBackend.h"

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
