/*
 * Runs the weapon choice from opening to close. Awake blocks shooting, listens to each button and
 * dresses it from the matching weapon entry. A button's ChooseDone then leads to ShopEnd, which
 * undoes the block and hides the panel.
 */
#include "game/shop/WeaponShop.h"

#include "engine/core/GameObject.h"
#include "game/player/Player.h"

void WeaponShop::Awake() {
    if (Player* hero = Player::Existing()) {
        hero->SetCanShoot(false);
    }
    for (const engine::Ref<WeaponShopButton>& each : _weaponShopButtons) {
        WeaponShopButton* button = each.Get();
        if (button == nullptr) {
            continue;
        }
        button->ChooseDone.Subscribe<&WeaponShop::ShopEnd>(this);
        const WeaponItem& item = button->Item();
        for (const WeaponInStorageData& weapon : _weapons) {
            if (weapon.WeaponType != item.WeaponType) {
                continue;
            }
            // Without a sprite in the entry the button keeps its own picture.
            if (engine::Image* picture = item.Image.Get(); picture != nullptr && weapon.Sprite) {
                picture->SetSprite(weapon.Sprite);
            }
            if (engine::GameObject* special = weapon.Special.Get()) {
                special->SetActive(true);
            }
            // The first entry for a weapon type wins; later duplicates are ignored.
            break;
        }
    }
}

void WeaponShop::ShopEnd() {
    EndShopping.Raise();
    if (Player* hero = Player::Existing()) {
        hero->SetCanShoot(true);
    }
    GetGameObject().SetActive(false);
}
