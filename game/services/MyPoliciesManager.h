#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The privacy policy and terms of service consent, asked once: until the player has accepted
// both ("PrivacyPolicyAccepted" and "TermOfServiceAccepted" read 1), the manager puts up the
// pop-up from its template. The pop-up survives scene loads until accepted.
class MyPoliciesManager : public engine::Component {
    QUIVER_COMPONENT(MyPoliciesManager)

public:
    static void Reflect(auto& type) {
        type.Field("_popupTemplate", &MyPoliciesManager::_popupTemplate)
            .Field("privacyPolicyUrl", &MyPoliciesManager::privacyPolicyUrl)
            .Field("termsOfServiceUrl", &MyPoliciesManager::termsOfServiceUrl);
    }

    static constexpr std::string_view PRIVACY_KEY = "PrivacyPolicyAccepted";
    static constexpr std::string_view TERMS_KEY = "TermOfServiceAccepted";

    static bool Accepted();
    // True while a consent pop-up is up and not yet accepted: levels wait for it to start.
    static bool IsAsking();

protected:
    void Awake() override;

private:
    engine::Ref<engine::GameObject> _popupTemplate;
    std::string privacyPolicyUrl;
    std::string termsOfServiceUrl;
};
