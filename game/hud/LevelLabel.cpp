/*
 * Fills the label's text on waking and can later fade the label away. Awake looks up the
 * components before updating, because the update writes through the text reference.
 */
#include "game/hud/LevelLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiTween.h"
#include "game/core/LoadSystem.h"
#include "game/hud/LevelTitle.h"

void LevelLabel::Awake() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    levelNumberText = GetComponent<engine::Text>();
    UpdateLevelNumberText();
}

void LevelLabel::UpdateLevelNumberText() {
    if (engine::Text* text = levelNumberText.Get()) {
        // Without a load system the label shows level 1.
        const LoadSystem* loadSystem = LoadSystem::Existing();
        text->SetText(LevelTitle::Text(loadSystem != nullptr ? loadSystem->Level() : 1));
    }
}

void LevelLabel::HideLevelLabel() {
    engine::CanvasGroup* group = _canvasGroup.Get();
    // With no canvas group to fade, the label goes at once.
    if (group == nullptr) {
        GetGameObject().SetActive(false);
        return;
    }
    // The callback holds a reference that can turn null, since the label may be destroyed during
    // the fade.
    const engine::Ref<engine::GameObject> label = &GetGameObject();
    engine::UiTween::Fade(*group, 0.0f, 0.5f).OnComplete([label] {
        if (engine::GameObject* object = label.Get()) {
            object->SetActive(false);
        }
    });
}
