#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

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

protected:
    void Awake() override;

private:
    engine::Ref<engine::GameObject> _popupTemplate;
    std::string privacyPolicyUrl;
    std::string termsOfServiceUrl;
};

// The pop-up itself: two link buttons that open the addresses it was given, and the accept
// button, which stores both consents and closes it.
class PolicyPopup : public engine::Component {
    QUIVER_COMPONENT(PolicyPopup)

public:
    static void Reflect(auto& type) {
        type.Field("privacyButton", &PolicyPopup::privacyButton)
            .Field("termsButton", &PolicyPopup::termsButton)
            .Field("acceptButton", &PolicyPopup::acceptButton);
    }

    void SetAddresses(std::string privacy, std::string terms);

protected:
    void Awake() override;

private:
    void OpenPrivacy();
    void OpenTerms();
    void Accept();

    engine::Ref<engine::Button> privacyButton;
    engine::Ref<engine::Button> termsButton;
    engine::Ref<engine::Button> acceptButton;
    std::string _privacyUrl;
    std::string _termsUrl;
};
