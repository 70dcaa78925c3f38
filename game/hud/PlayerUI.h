#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/AimUIState.h"
#include "game/ui/SettingButton.h"

// The hero's side of the aim display: the health bar (its width shows the health left), the
// crosshair shown while he stands at a wave point and hidden while he walks and once the level has
// ended, and the settings panel that closes when a touch lands anywhere but on its parts.
class PlayerUI : public engine::Component {
    QUIVER_COMPONENT(PlayerUI)

public:
    static void Reflect(auto& type) {
        type.Field("_state", &PlayerUI::_state)
            .Field("_healthPanel", &PlayerUI::_healthPanel)
            .Field("aimImage", &PlayerUI::aimImage)
            .Field("_settingsButton", &PlayerUI::_settingsButton)
            .Field("_settingsButtonParts", &PlayerUI::_settingsButtonParts);
    }

    // The share of the full bar that `health` of `maxHealth` fills: 0..1, and an empty bar for a
    // maximum of 0 or less.
    static float HealthFraction(int health, int maxHealth);

    AimUIState State() const { return _state; }
    const engine::RectTransform* HealthPanel() const { return _healthPanel.Get(); }
    const engine::GameObject* AimImage() const { return aimImage.Get(); }

protected:
    void Start() override;
    void Update() override;

private:
    void AimOn();
    void AimOff();
    void SetHealth();
    void ZoneStart() { _inZone = true; }
    void ZoneEnd() { _inZone = false; }
    bool IsSettingsPart(const engine::GameObject* selected) const;

    AimUIState _state = AimUIState::Ready;
    engine::Ref<engine::RectTransform> _healthPanel;
    engine::Ref<engine::GameObject> aimImage;
    engine::Ref<SettingButton> _settingsButton;
    std::vector<engine::Ref<engine::GameObject>> _settingsButtonParts;
    int _maxHealth = 5;
    float _scaleHealthPanel = 0.0f;
    bool _inZone = false;
};
