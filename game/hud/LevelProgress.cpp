/*
 * Drives the wave icons, the level label and the text shown at the start of a level. The icons
 * follow the wave controller: Start fits their number to the waves and subscribes, and each state
 * change then repaints them. The opening text runs as a timed routine that gives way to the health
 * panel.
 */
#include "game/hud/LevelProgress.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/UiTween.h"
#include "game/core/LoadSystem.h"
#include "game/waves/WaveController.h"

void ProgressZonesUI::Start() {
    WaveController* controller = WaveController::Existing();
    if (controller == nullptr) {
        return;
    }
    controller->OnChangeWaveStates.Subscribe<&ProgressZonesUI::UpdateWaveStatesUI>(this);
    const size_t waves = controller->Waves().size();
    for (size_t i = 0; i < _zonesIcon.size(); ++i) {
        if (engine::Image* icon = _zonesIcon[i].Get()) {
            // With five icons and three waves, icons 0 to 2 stay on and 3 and 4 are switched off.
            // Sprites are left alone until the first state change.
            icon->GetGameObject().SetActive(i < waves);
        }
    }
}

void ProgressZonesUI::UpdateWaveStatesUI() {
    const WaveController* controller = WaveController::Existing();
    if (controller == nullptr) {
        return;
    }
    const auto& waves = controller->Waves();
    // Stops at the shorter list, so waves beyond the last icon are not shown. An empty entry is
    // passed over without shifting the others, as wave i belongs to icon i.
    for (size_t i = 0; i < waves.size() && i < _zonesIcon.size(); ++i) {
        const Wave* wave = waves[i].Get();
        engine::Image* icon = _zonesIcon[i].Get();
        if (wave == nullptr || icon == nullptr) {
            continue;
        }
        switch (wave->State()) {
            case WaveState::Passed: icon->SetSprite(_passed); break;
            case WaveState::Current: icon->SetSprite(_current); break;
            case WaveState::NotStarted: icon->SetSprite(_notStarted); break;
        }
    }
}

void LevelLabel::Awake() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    levelNumberText = GetComponent<engine::Text>();
    UpdateLevelNumberText();
}

void LevelLabel::UpdateLevelNumberText() {
    if (engine::Text* text = levelNumberText.Get()) {
        // The number falls back to 1 when no load system exists, giving "LEVEL 1".
        const LoadSystem* loadSystem = LoadSystem::Existing();
        text->SetText(fmt::format("LEVEL {}", loadSystem != nullptr ? loadSystem->Level() : 1));
    }
}

void LevelLabel::HideLevelLabel() {
    engine::CanvasGroup* group = _canvasGroup.Get();
    if (group == nullptr) {
        GetGameObject().SetActive(false);
        return;
    }
    const engine::Ref<engine::GameObject> label = &GetGameObject();
    engine::UiTween::Fade(*group, 0.0f, 0.5f).OnComplete([label] {
        if (engine::GameObject* object = label.Get()) {
            object->SetActive(false);
        }
    });
}

void LevelTextHide::Start() {
    // The panel's images start invisible so that HideText can bring them in once the text has
    // gone.
    for (const engine::Ref<engine::Image>& part : _healtPanelParts) {
        if (engine::Image* image = part.Get()) {
            image->SetAlpha(0.0f);
        }
    }
    StartRoutine(HideText());
}

// Waits _time, fades the text for _hideTime, then fades the panel in for another _hideTime. With 2
// s and 0.5 s, the panel begins to appear at 2.5 s and is complete at 3 s.
engine::Routine LevelTextHide::HideText() {
    co_await engine::WaitRealSeconds(_time);
    if (engine::Text* text = _text.Get()) {
        // Both the waits and the fades use real time; a fade on game time would fall out of step
        // with the next wait whenever the game is slowed.
        engine::UiTween::Fade(*text, 0.0f, _hideTime).SetRealTime();
    }
    co_await engine::WaitRealSeconds(_hideTime);
    for (const engine::Ref<engine::Image>& part : _healtPanelParts) {
        if (engine::Image* image = part.Get()) {
            // The images end fully opaque, whatever alpha they had before Start.
            engine::UiTween::Fade(*image, 1.0f, _hideTime).SetRealTime();
        }
    }
}
