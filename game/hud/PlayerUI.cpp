/*
 * Runs the health bar, the crosshair and the closing of the settings panel. Start subscribes to
 * the hero, the game loop and the waves, and records the full health and full bar width that later
 * SetHealth calls scale from. The crosshair then follows events alone, while Update watches for
 * touches only as long as the settings are open.
 */
#include "game/hud/PlayerUI.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/aggressors/AggressorWave.h"
#include "game/core/GameLoop.h"
#include "game/player/Player.h"
#include "game/waves/WaveController.h"

float PlayerUI::HealthFraction(int health, int maxHealth) {
    if (maxHealth <= 0) {
        return 0.0f;
    }
    // The casts keep the fraction: 3 of 5 gives 0.6, where integer division would give 0. Health
    // below zero gives 0 and health above the maximum gives 1.
    return std::clamp(static_cast<float>(health) / static_cast<float>(maxHealth), 0.0f, 1.0f);
}

void PlayerUI::Start() {
    Player* hero = Player::Existing();
    if (hero != nullptr) {
        hero->OnStartMoving.Subscribe<&PlayerUI::AimOff>(this);
        hero->OnEndMoving.Subscribe<&PlayerUI::AimOn>(this);
    }
    if (GameLoop* loop = GameLoop::Existing()) {
        loop->OnEndGame.Subscribe<&PlayerUI::AimOff>(this);
    }
    if (WaveController* controller = WaveController::Existing()) {
        for (const engine::Ref<Wave>& each : controller->Waves()) {
            Wave* wave = each.Get();
            if (wave == nullptr) {
                continue;
            }
            wave->OnActiveWave.Subscribe<&PlayerUI::ZoneStart>(this);
            wave->OnWaveClear.Subscribe<&PlayerUI::ZoneEnd>(this);
            // The cast gives null for other kinds of wave, so only aggressor waves bring the
            // crosshair back through EndShopping.
            if (auto* aggressors = dynamic_cast<AggressorWave*>(wave)) {
                aggressors->EndShopping.Subscribe<&PlayerUI::AimOn>(this);
            }
        }
    }
    // The level opens with the crosshair as the scene shows it.
    if (const engine::GameObject* aim = aimImage.Get(); aim != nullptr && aim->ActiveSelf()) {
        _state = AimUIState::Active;
    }
    // The health the hero has now counts as full. It has to be read before the first SetHealth,
    // which divides by it.
    _maxHealth = hero != nullptr ? hero->Health() : 0;
    if (const engine::RectTransform* panel = _healthPanel.Get()) {
        // Taken before SetHealth changes the panel. Later widths are shares of this one, not of
        // the current width, so losses do not compound: a bar 200 wide goes to 120 at 3 of 5 and
        // to 80 at 2 of 5.
        _scaleHealthPanel = panel->SizeDelta().x;
    }
    SetHealth();
    if (hero != nullptr) {
        hero->OnGetDamage.Subscribe<&PlayerUI::SetHealth>(this);
    }
}

void PlayerUI::SetHealth() {
    engine::RectTransform* panel = _healthPanel.Get();
    const Player* hero = Player::Existing();
    if (panel == nullptr || hero == nullptr) {
        return;
    }
    const float width = _scaleHealthPanel * HealthFraction(hero->Health(), _maxHealth);
    panel->SetSizeDelta({width, panel->SizeDelta().y});
    engine::Trace::Event("PlayerUI", "Health").Field("value", hero->Health()).Field("width", width);
}

void PlayerUI::AimOn() {
    _state = AimUIState::Active;
    if (engine::GameObject* aim = aimImage.Get()) {
        aim->SetActive(true);
    }
}

void PlayerUI::AimOff() {
    _state = AimUIState::Ready;
    if (engine::GameObject* aim = aimImage.Get()) {
        aim->SetActive(false);
    }
}

void PlayerUI::Update() {
    SettingButton* settings = _settingsButton.Get();
    if (settings == nullptr || !settings->IsActivated()) {
        return;
    }
    // Only the frame in which the first touch begins counts, so a finger held down or a second
    // finger does not close the panel.
    const bool pressed = engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
    if (!pressed) {
        return;
    }
    engine::UiSystem* ui = engine::Engine::CurrentSystem<engine::UiSystem>();
    // Without a UI system or a selection this is null, which IsSettingsPart treats as outside the
    // panel, so the settings close.
    const engine::GameObject* selected = ui != nullptr ? ui->Events().CurrentSelectedGameObject() : nullptr;
    if (!IsSettingsPart(selected)) {
        settings->CloseSettings();
    }
}

bool PlayerUI::IsSettingsPart(const engine::GameObject* selected) const {
    if (selected == nullptr) {
        return false;
    }
    // Matches the listed objects themselves; a child of a part counts only if it is in the list
    // too.
    return std::any_of(_settingsButtonParts.begin(), _settingsButtonParts.end(),
                       [selected](const engine::Ref<engine::GameObject>& part) { return part.Get() == selected; });
}
