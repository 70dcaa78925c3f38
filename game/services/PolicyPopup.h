#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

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
    // Set by the accept button; the pop-up itself goes at the end of that frame.
    bool IsAccepted() const { return _accepted; }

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
    bool _accepted = false;
};
