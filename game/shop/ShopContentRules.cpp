/*
 * Checks scenes for unset references that the shop and camera code would otherwise skip in silence
 * at run time. AddShopContentChecks registers one scene check, which walks the shop buttons and
 * both camera controllers. Each problem is added to the error list with its file, object path and
 * field, and checking goes on, so one pass can report several.
 */
#include "game/shop/ShopContentRules.h"

#include <string>
#include <string_view>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/Scene.h"
#include "game/SceneChecks.h"
#include "game/shop/FinishCameraController.h"
#include "game/shop/ShopCameraController.h"
#include "game/shop/WeaponShopButton.h"

namespace {

void CheckShop(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    ForEachInScene<WeaponShopButton>(scene, [&](const WeaponShopButton& button, const std::string& path) {
        // Without it WeaponShopButton::Awake subscribes to nothing, and a click would choose no
        // weapon.
        if (!button.Item().Button) {
            errors.Add({file, path, "_item.Button"}, "the shop button needs the button that gives its weapon");
        }
        if (!button.Item().Image) {
            errors.Add({file, path, "_item.Image"}, "the shop button needs the image that shows its weapon");
        }
    });
    ForEachInScene<ShopCameraController>(scene, [&](const ShopCameraController& camera, const std::string& path) {
        // Only the reference is tested here, not whether the camera's body is a third-person
        // follow.
        if (camera.GetVirtualCamera() == nullptr) {
            errors.Add({file, path, "_virtualCamera"}, "the shop camera needs the virtual camera it moves");
        }
        // Without the shop nothing calls Move, so the camera would stay in the shop view it opened
        // with.
        if (camera.GetWeaponShop() == nullptr) {
            errors.Add({file, path, "_weaponShop"}, "the shop camera needs the shop whose choice ends the shop view");
        }
    });
    ForEachInScene<FinishCameraController>(scene, [&](const FinishCameraController& camera, const std::string& path) {
        if (camera.GetVirtualCamera() == nullptr) {
            errors.Add({file, path, "_virtualCamera"}, "the finish camera needs the virtual camera it moves");
        }
    });
}

}  // namespace

void AddShopContentChecks(engine::ContentValidator& validator) {
    validator.AddSceneCheck([](const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
        CheckShop(scene, file, errors);
    });
}
