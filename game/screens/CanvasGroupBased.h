#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

// Base of panels that show and hide through a canvas group: shown means opaque, catching touches
// and interactable; `OnEnableAll` tells followers (a money counter that shows with its window).
class CanvasGroupBased : public engine::Component {
    QUIVER_COMPONENT(CanvasGroupBased)

public:
    static void Reflect(auto& type) { type.Field("canvasGroup", &CanvasGroupBased::canvasGroup); }

    engine::Event<bool> OnEnableAll;
    engine::Event<bool> OnEnableInteractable;

    virtual void Enable(bool enabled);
    // The same, with the alpha tweened over `duration` seconds of game time.
    virtual void Enable(bool enabled, float duration);
    virtual void EnableInteractable(bool enabled);

    bool IsShown() const { return _isShown; }
    engine::CanvasGroup* Group() const { return canvasGroup.Get(); }

protected:
    void DoEnable(bool value) { OnEnableAll.Raise(value); }

private:
    void SetInput(bool enabled);

    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool _isShown = false;
};
