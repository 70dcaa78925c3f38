/*
 * Ends the local interstitial when the close button is tapped, then destroys the placeholder.
 */
#include "game/services/AdPlaceholder.h"

#include "engine/core/SceneObjects.h"
#include "game/services/LocalAdsBackend.h"
#include "game/services/MyAdsManager.h"

void AdPlaceholder::Awake() {
    if (engine::Button* button = closeButton.Get()) {
        button->OnClick.Subscribe<&AdPlaceholder::Close>(this);
    }
}

void AdPlaceholder::Close() {
    MyAdsManager* manager = MyAdsManager::Existing();
    // With no manager, or with a back end of another type, the pointer is null and only the
    // placeholder object goes away.
    if (auto* local = manager != nullptr ? dynamic_cast<LocalAdsBackend*>(&manager->Backend()) : nullptr) {
        local->Close();
    }
    engine::Destroy(&GetGameObject());
}
