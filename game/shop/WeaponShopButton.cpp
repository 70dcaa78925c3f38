/*
 * Turns a click into a weapon choice. The weapon is given and the wave completed before ChooseDone
 * is raised, so WeaponShop closes the panel only after both.
 */
#include "game/shop/WeaponShopButton.h"

#include "engine/core/Trace.h"
#include "game/player/Player.h"
#include "game/player/PlayerShoot.h"
#include "game/services/MyVibration.h"
#include "game/waves/WaveController.h"

void WeaponShopButton::Awake() {
    if (engine::Button* button = _item.Button.Get()) {
        button->OnClick.Subscribe<&WeaponShopButton::ClickButton>(this);
    }
}

void WeaponShopButton::ClickButton() {
    GiveWeaponToPlayer();
    // The panel is already hidden by now, but the pulse is queued on VibrationHandler's separate
    // object.
    MyVibration::Haptic(MyHapticTypes::LightImpact);
}

void WeaponShopButton::GiveWeaponToPlayer() {
    engine::Trace::Event("WeaponShop", "Choose").Field("weapon", engine::EnumName(_item.WeaponType));
    // With no hero or no wave controller that step is skipped, and the shop still closes.
    if (Player* hero = Player::Existing()) {
        if (PlayerShoot* shooting = hero->GetComponent<PlayerShoot>()) {
            shooting->GiveWeapon(_item.WeaponType);
        }
    }
    if (WaveController* controller = WaveController::Existing()) {
        if (Wave* current = controller->GetCurrentWave()) {
            current->CompleteWave();
        }
    }
    ChooseDone.Raise();
}
