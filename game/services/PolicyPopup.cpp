/*
 * Wires the three buttons of the consent dialog to their actions. The links read addresses that
 * MyPoliciesManager sets after creating the pop-up, so SetAddresses must come before the first
 * click. Accepting writes both keys that MyPoliciesManager::Accepted checks.
 */
#include "game/services/PolicyPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "engine/platform/Links.h"
#include "game/services/MyPoliciesManager.h"

void PolicyPopup::SetAddresses(std::string privacy, std::string terms) {
    _privacyUrl = std::move(privacy);
    _termsUrl = std::move(terms);
}

void PolicyPopup::Awake() {
    // A button left unset is skipped, and the others still work.
    if (engine::Button* button = privacyButton.Get()) {
        button->OnClick.Subscribe<&PolicyPopup::OpenPrivacy>(this);
    }
    if (engine::Button* button = termsButton.Get()) {
        button->OnClick.Subscribe<&PolicyPopup::OpenTerms>(this);
    }
    if (engine::Button* button = acceptButton.Get()) {
        button->OnClick.Subscribe<&PolicyPopup::Accept>(this);
    }
}

void PolicyPopup::OpenPrivacy() {
    std::string error;
    engine::Links::Open(_privacyUrl, error);
}

void PolicyPopup::OpenTerms() {
    std::string error;
    engine::Links::Open(_termsUrl, error);
}

void PolicyPopup::Accept() {
    // The object outlives this call until the end of the frame, so a second click must not store
    // and trace the consent again.
    if (_accepted) {
        return;
    }
    _accepted = true;
    engine::KeyValueStore& store = GetEngine().Store();
    store.SetInt(MyPoliciesManager::PRIVACY_KEY, 1);
    store.SetInt(MyPoliciesManager::TERMS_KEY, 1);
    engine::Trace::Event("MyPoliciesManager", "Accepted");
    engine::Destroy(&GetGameObject());
}
