/*
 * Pointer clicks go through Press, so they meet the same interactable check as direct calls before
 * OnClick is raised.
 */
#include "engine/ui/Button.h"

#include "engine/core/Trace.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& data) {
    (void)data;
    Press();
}

void Button::Press() {
    if (!IsInteractable()) {
        return;
    }
    Trace::Event("Ui", "Click").Field("object", GetGameObject().Name());
    OnClick.Raise();
}

}  // namespace engine
