#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A selectable that raises OnClick when a pointer that went down on it comes up over it again,
// while it is interactable. Lifting the finger elsewhere, or over another button, clicks nothing.
class Button final : public Selectable, public IPointerClickHandler {
    QUIVER_COMPONENT(Button)

public:
    static void Reflect(auto& type) { Selectable::Reflect(type); }

    Event<> OnClick;

    void OnPointerClick(const PointerEventData& data) override;
    // Clicks it as a pointer would (for keyboard shortcuts and tests): only when interactable.
    void Press();
};

}  // namespace engine
