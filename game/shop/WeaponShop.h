#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/shop/WeaponInStorageData.h"
#include "game/shop/WeaponItem.h"
#include "game/shop/WeaponShopButton.h"

// The weapon choice that opens some levels: a panel of buttons, one per arrow kind, open from the
// level's start until the first choice. While it is open the hero cannot shoot; each button shows
// its weapon's picture from `_weapons` (a button whose weapon has no entry keeps its own) and the
// weapon's special marker, if it has one. The first choice raises EndShopping, lets the hero shoot
// and hides the panel for the rest of the level.
class WeaponShop : public engine::Component {
    QUIVER_COMPONENT(WeaponShop)

public:
    static void Reflect(auto& type) {
        type.Field("_weapons", &WeaponShop::_weapons).Field("_weaponShopButtons", &WeaponShop::_weaponShopButtons);
    }

    engine::Event<> EndShopping;

    void ShopEnd();

    const std::vector<engine::Ref<WeaponShopButton>>& WeaponShopButtons() const { return _weaponShopButtons; }

protected:
    void Awake() override;

private:
    std::vector<WeaponInStorageData> _weapons;
    std::vector<engine::Ref<WeaponShopButton>> _weaponShopButtons;
    WeaponItem _chosenWeapon;
};
