/*
 * Keeps one image in step with the hero's weapon by polling: LateUpdate compares the bow's type
 * with _shown and redraws only on a difference.
 */
#include "game/hud/WeaponIndicator.h"

void WeaponIndicator::Start() {
    if (const PlayerShoot* shoot = _playerShoot.Get()) {
        // Drawn without comparing, because _shown already starts as Common and a Common bow would
        // not register as a change.
        Show(shoot->GetWeaponType());
    }
}

void WeaponIndicator::LateUpdate() {
    const PlayerShoot* shoot = _playerShoot.Get();
    if (shoot != nullptr && shoot->GetWeaponType() != _shown) {
        Show(shoot->GetWeaponType());
    }
}

void WeaponIndicator::Show(WeaponType type) {
    _shown = type;
    engine::Image* image = _image.Get();
    if (image == nullptr) {
        return;
    }
    switch (type) {
        case WeaponType::Common: image->SetSprite(_common); break;
        case WeaponType::Freeze: image->SetSprite(_freeze); break;
        case WeaponType::Fire: image->SetSprite(_fire); break;
        case WeaponType::Explose: image->SetSprite(_explose); break;
    }
}
