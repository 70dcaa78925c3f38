/*
 * Plays the entrance of a result screen and then hands over to the derived kind. Awake caches the
 * canvas components, starts the fade and the pops, and calls OpenWindow last, so an override finds
 * everything set up. ChangeScreenOrder relies on the canvas cached there and does nothing without
 * one.
 */
#include "game/screens/Screen.h"


#include "engine/core/GameObject.h"
#include "engine/tween/TransformTween.h"
#include "engine/ui/UiTween.h"
#include "game/core/LoadSystem.h"
#include "game/hud/LevelTitle.h"

namespace Vantorel::View {
namespace {

void PopIn(engine::Transform* transform, float delay) {
    if (transform != nullptr) {
        // The zero scale is set at once, so an item with a delay stays invisible until its tween
        // starts.
        transform->SetLocalScale(glm::vec3(0.0f));
        engine::TransformTween::Scale(*transform, 1.0f, 0.8f).SetEase(engine::Ease::OutBack).SetDelay(delay).SetRealTime();
    }
}

}  // namespace

void Screen::Awake() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    _canvas = GetComponent<engine::Canvas>();
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(0.0f);
        engine::UiTween::Fade(*group, 1.0f, 0.5f).SetRealTime();
    }
    if (engine::Text* number = levelNumber.Get()) {
        const LoadSystem* loadSystem = LoadSystem::Existing();
        // Without a load system the title falls back to level 1.
        number->SetText(LevelTitle::Text(loadSystem != nullptr ? loadSystem->Level() : 1));
    }
    PopIn(levelNumber ? &levelNumber->GetGameObject().GetTransform() : nullptr, 0.0f);
    PopIn(label.Get(), 0.0f);
    // The button starts 0.3 s after the title and number, so with 0.8 s tweens it settles at 1.1 s
    // and they at 0.8 s.
    PopIn(button ? &button->GetGameObject().GetTransform() : nullptr, 0.3f);
    OpenWindow();
}

void Screen::ChangeScreenOrder() {
    if (engine::Canvas* canvas = _canvas.Get()) {
        canvas->SetSortingOrder(-1);
    }
}

}  // namespace Vantorel::View
