/*
 * Decides whether consent must still be asked for, and if so puts up the pop-up and hands it its
 * two addresses. The answer comes back through the key-value store, which PolicyPopup writes and
 * Accepted reads.
 */
#include "game/services/MyPoliciesManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "game/services/PolicyPopup.h"

bool MyPoliciesManager::Accepted() {
    engine::KeyValueStore& store = engine::Engine::Current().Store();
    // A key never stored reads 0, and one consent alone is not enough: 1 and 0 still asks.
    return store.GetInt(PRIVACY_KEY, 0) == 1 && store.GetInt(TERMS_KEY, 0) == 1;
}

bool MyPoliciesManager::IsAsking() {
    const PolicyPopup* popup = engine::Engine::Current().Scenes().FindFirstObjectOfType<PolicyPopup>();
    // An accepted pop-up can still be found until its frame ends, so its flag is checked as well.
    return popup != nullptr && !popup->IsAccepted();
}

void MyPoliciesManager::Awake() {
    if (Accepted()) {
        return;
    }
    const engine::GameObject* popupTemplate = _popupTemplate.Get();
    if (popupTemplate == nullptr) {
        engine::Log::Error("MyPoliciesManager on \"{}\": field _popupTemplate: no pop-up to ask for consent with", Name());
        return;
    }
    engine::GameObject& popup = engine::Instantiate(*popupTemplate);
    engine::DontDestroyOnLoad(popup);
    if (PolicyPopup* dialog = popup.GetComponent<PolicyPopup>()) {
        dialog->SetAddresses(privacyPolicyUrl, termsOfServiceUrl);
    } else {
        engine::Log::Error("MyPoliciesManager on \"{}\": the pop-up template has no PolicyPopup", Name());
    }
    engine::Trace::Event("MyPoliciesManager", "Shown");
}
