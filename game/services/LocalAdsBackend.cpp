/*
 * Uses the stored close callback as the open state: a second show is refused until Close has taken
 * it.
 */
#include "game/services/LocalAdsBackend.h"

bool LocalAdsBackend::ShowInterstitial(std::string_view place, std::function<void()> closed) {
    if (_closed) {
        return false;
    }
    _closed = std::move(closed);
    if (Shown.SubscriberCount() == 0) {
        Close();
    } else {
        Shown.Raise(place);
    }
    return true;
}

void LocalAdsBackend::Close() {
    if (auto closed = std::move(_closed)) {
        // Cleared before the call, because a moved-from std::function has an unspecified value and
        // the callback may start another show.
        _closed = nullptr;
        closed();
    }
}
