/*
 * Compares the shooter's aim with the state last shown and swaps the crosshair sprite on a
 * difference. Until the first aim, the image keeps the sprite content gave it.
 */
#include "game/hud/AimUI.h"

#include "engine/core/Trace.h"

void AimUI::LateUpdate() {
    const PlayerShoot* shoot = _playerShoot.Get();
    if (shoot == nullptr) {
        return;
    }
    if (shoot->IsAiming() && !_active) {
        On();
    } else if (!shoot->IsAiming() && _active) {
        Off();
    }
}

void AimUI::On() {
    // The state changes even without an image.
    _active = true;
    if (engine::Image* image = _aimImage.Get()) {
        image->SetSprite(_aimOn);
    }
    engine::Trace::Event("AimUI", "State").Field("on", true);
}

void AimUI::Off() {
    _active = false;
    if (engine::Image* image = _aimImage.Get()) {
        image->SetSprite(_aimOff);
    }
    engine::Trace::Event("AimUI", "State").Field("on", false);
}
