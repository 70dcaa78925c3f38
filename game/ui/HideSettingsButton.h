#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvent.h"

// Catches a pointer going down on its graphic and says so; nothing listens yet.
class HideSettingsButton : public engine::Component, public engine::IPointerDownHandler {
    QUIVER_COMPONENT(HideSettingsButton)

public:
    engine::Event<> OnClick;

    void OnPointerDown(const engine::PointerEventData&) override { OnClick.Raise(); }
};
