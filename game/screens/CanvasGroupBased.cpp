/*
 * Shows and hides a panel by setting its alpha, input and shown flag together, then telling
 * listeners.
 */
#include "game/screens/CanvasGroupBased.h"

#include "engine/ui/UiTween.h"

void CanvasGroupBased::SetInput(bool enabled) {
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        group->SetBlocksRaycasts(enabled);
        group->SetInteractable(enabled);
    }
}

void CanvasGroupBased::Enable(bool enabled) {
    _isShown = enabled;
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        // A fade still running would go on changing the alpha set below.
        engine::Tween::KillAll(group->GetGameObject());
        group->SetAlpha(enabled ? 1.0f : 0.0f);
    }
    SetInput(enabled);
    DoEnable(enabled);
}

void CanvasGroupBased::Enable(bool enabled, float duration) {
    _isShown = enabled;
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        engine::Tween::KillAll(group->GetGameObject());
        engine::UiTween::Fade(*group, enabled ? 1.0f : 0.0f, duration);
    }
    // Input and the event do not wait for the fade: a panel fading out stops taking touches at
    // once.
    SetInput(enabled);
    DoEnable(enabled);
}

void CanvasGroupBased::EnableInteractable(bool enabled) {
    SetInput(enabled);
    OnEnableInteractable.Raise(enabled);
}
