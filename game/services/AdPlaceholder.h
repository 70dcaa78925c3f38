#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

// The local back end's full-screen stand-in for an advertisement: its close button ends it.
class AdPlaceholder : public engine::Component {
    QUIVER_COMPONENT(AdPlaceholder)

public:
    static void Reflect(auto& type) { type.Field("closeButton", &AdPlaceholder::closeButton); }

protected:
    void Awake() override;

private:
    void Close();

    engine::Ref<engine::Button> closeButton;
};
