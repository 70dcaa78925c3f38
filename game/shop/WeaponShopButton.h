#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/shop/WeaponItem.h"

// One button of the weapon shop: a click gives the hero its weapon, completes the current wave
// (which lets the level go on) and raises ChooseDone.
class WeaponShopButton : public engine::Component {
    QUIVER_COMPONENT(WeaponShopButton)

public:
    static void Reflect(auto& type) { type.Field("_item", &WeaponShopButton::_item); }

    engine::Event<> ChooseDone;

    const WeaponItem& Item() const { return _item; }
    void ClickButton();
    void GiveWeaponToPlayer();

protected:
    void Awake() override;

private:
    WeaponItem _item;
};
