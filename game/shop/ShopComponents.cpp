/*
 * Hands the component types of the weapon shop and both camera moves to the engine's registry,
 * with one Register call for each type. A new shop component needs its own call here.
 */
#include "game/shop/ShopComponents.h"

#include "engine/core/ComponentType.h"
#include "game/shop/FinishCameraController.h"
#include "game/shop/ShopCameraController.h"
#include "game/shop/WeaponShop.h"
#include "game/shop/WeaponShopButton.h"
#include "game/shop/WeaponStorage.h"

void RegisterShopComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<FinishCameraController>();
    ComponentRegistry::Register<ShopCameraController>();
    ComponentRegistry::Register<WeaponShop>();
    ComponentRegistry::Register<WeaponShopButton>();
    ComponentRegistry::Register<WeaponStorage>();
}
