#pragma once

#include <functional>
#include <string_view>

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
