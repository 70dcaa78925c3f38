/*
 * Pairs the controller's waves with the icons by index. Start subscribes one redraw to the
 * controller and to each wave, then turns on as many icons as there are waves. UpdateWaveStatesUI
 * reads each state afresh instead of tracking changes, so several events for one change do no
 * harm.
 */
#include "game/hud/ProgressZonesUI.h"

#include "engine/core/GameObject.h"
#include "game/waves/WaveController.h"

void ProgressZonesUI::Start() {
    WaveController* controller = WaveController::Existing();
    if (controller == nullptr) {
        return;
    }
    controller->OnChangeWaveStates.Subscribe<&ProgressZonesUI::UpdateWaveStatesUI>(this);
    // A wave cleared from afar passes without the controller moving on, so each wave's own
    // changes redraw the icons too.
    for (const engine::Ref<Wave>& wave : controller->Waves()) {
        if (Wave* each = wave.Get()) {
            each->OnActiveWave.Subscribe<&ProgressZonesUI::UpdateWaveStatesUI>(this);
            each->OnNextWave.Subscribe<&ProgressZonesUI::UpdateWaveStatesUI>(this);
        }
    }
    const size_t waves = controller->Waves().size();
    // With 3 waves and 5 icons, icons 0 to 2 are on, and 3 and 4 are off.
    for (size_t i = 0; i < _zonesIcon.size(); ++i) {
        if (engine::Image* icon = _zonesIcon[i].Get()) {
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
    // Stops at the end of the shorter list, so waves beyond the last icon are not drawn.
    for (size_t i = 0; i < waves.size() && i < _zonesIcon.size(); ++i) {
        const Wave* wave = waves[i].Get();
        engine::Image* icon = _zonesIcon[i].Get();
        if (wave == nullptr || icon == nullptr) {
            // Skips just this pair; the later icons still line up with their own waves.
            continue;
        }
        switch (wave->State()) {
            case WaveState::Passed: icon->SetSprite(_passed); break;
            case WaveState::Current: icon->SetSprite(_current); break;
            case WaveState::NotStarted: icon->SetSprite(_notStarted); break;
        }
    }
}
