/*
 * Checks scenes for display components whose required references are empty or whose coin settings
 * are out of range. AddHudContentChecks hands CheckHud to the validator, which calls it with a
 * scene, its file name and the error list. CheckHud names the required fields for each component
 * type; Require visits the components of that type and asks IsSet about each field. Problems are
 * collected as errors, so one run can report many.
 */
#include "game/hud/HudContentRules.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Scene.h"
#include "game/SceneChecks.h"
#include "game/hud/AimUI.h"
#include "game/hud/AimingButtonAnimation.h"
#include "game/hud/FlyMoneyView.h"
#include "game/hud/MoneyView.h"
#include "game/hud/PlayerUI.h"
#include "game/hud/TargetPointer.h"
#include "game/hud/WeaponIndicator.h"
#include "game/hud/WeaponUI.h"
#include "game/screens/CanvasGroupBased.h"

namespace {

// A field's reflected name and the words that complete the message "{who} needs {what}". Both are
// views that own no text; here they point to string literals.
struct Needed {
    std::string_view field;
    std::string_view what;
};

// Whether the reference field `name` of `component` names an object.
bool IsSet(const engine::Component& component, std::string_view name) {
    const engine::ComponentType& type = component.Type();
    const engine::Field* field = type.FindField(name);
    if (field == nullptr || field->type->getRef == nullptr) {
        return true;
    }
    // FieldOwner takes a non-const component, hence the cast; the field is only read.
    const void* owner = type.FieldOwner(const_cast<engine::Component&>(component));
    return field->type->getRef(field->Address(owner)) != nullptr;
}

template <typename T>
void Require(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors, std::string_view who,
             std::initializer_list<Needed> needed) {
    // Each empty field gives its own error with the object's path and the field's name, so two
    // missing references on one object are reported separately.
    ForEachInScene<T>(scene, [&](const T& component, const std::string& path) {
        for (const Needed& each : needed) {
            if (!IsSet(component, each.field)) {
                errors.Add({file, path, each.field}, fmt::format("{} needs {}", who, each.what));
            }
        }
    });
}

void CheckHud(const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
    Require<PlayerUI>(scene, file, errors, "the hero's display",
                      {{"_healthPanel", "the health bar whose width shows the health"}, {"aimImage", "the crosshair it shows and hides"}});
    Require<AimUI>(scene, file, errors, "the crosshair picture",
                   {{"_playerShoot", "the hero's shooting, which says when the aim is on a target"}, {"_aimImage", "the image it switches"}});
    Require<TargetPointer>(scene, file, errors, "the enemy-pointer display",
                           {{"_pointer", "the pointer it copies"}, {"_pointersParent", "the parent of the copies (on a screen canvas)"}});
    Require<AimingButtonAnimation>(scene, file, errors, "the drag hint",
                                   {{"aim", "the aim icon that sways"}, {"hand", "the hand that fades"}});
    Require<WeaponIndicator>(scene, file, errors, "the weapon picture",
                             {{"_playerShoot", "the hero's shooting, whose bow it shows"}, {"_image", "the image it sets"}});
    Require<WeaponUI>(scene, file, errors, "the weapon picture's swing", {{"_weapon", "the picture it rocks"}});
    Require<MoneyView>(scene, file, errors, "the money counter",
                       {{"viewMoneyText", "the text that shows the balance"}, {"coinIcon", "the coin icon that bounces"}});
    Require<FlyMoneyView>(scene, file, errors, "the money counter",
                          {{"viewMoneyText", "the text that shows the balance"},
                           {"coinEndFlyPoint", "the point the coins fly to"},
                           {"coinPrefab", "the coin it copies"},
                           {"spawnCoinParent", "the parent the coins start from"}});
    // These rules depend on values, which Require can't express: the window is needed only when
    // activateWithWindow is on, and the two numbers have a lower limit.
    ForEachInScene<FlyMoneyView>(scene, [&](const FlyMoneyView& view, const std::string& path) {
        const engine::ComponentType& type = view.Type();
        const void* owner = type.FieldOwner(const_cast<FlyMoneyView&>(view));
        // The lookup result is used without a null test, so each name must be a reflected field of
        // FlyMoneyView. The type in each cast below must also match that field's declaration:
        // changing an int there to a float means changing the cast here.
        const auto read = [&](std::string_view name) -> const void* { return type.FindField(name)->Address(owner); };
        if (*static_cast<const bool*>(read("activateWithWindow")) && !IsSet(view, "canvasGroupBased")) {
            errors.Add({file, path, "canvasGroupBased"}, "the money counter shows with a window, so it needs that window");
        }
        // With 0 coins SplitIntoCoins returns an empty split, and AnimatedFlyCoin leaves without
        // raising the number.
        if (*static_cast<const int*>(read("maxSpawnCoinCount")) < 1) {
            errors.Add({file, path, "maxSpawnCoinCount"}, "a burst needs at least one coin");
        }
        // SplitIntoCoins lifts smaller values to 1, so content holding 0 would not get what it
        // says.
        if (*static_cast<const int*>(read("minAddedMoneyValuePerCoin")) < 1) {
            errors.Add({file, path, "minAddedMoneyValuePerCoin"}, "a coin stands for at least 1 money");
        }
    });
    Require<CanvasGroupBased>(scene, file, errors, "the panel", {{"canvasGroup", "the canvas group it shows and hides"}});
}

}  // namespace

void AddHudContentChecks(engine::ContentValidator& validator) {
    validator.AddSceneCheck([](const engine::Scene& scene, std::string_view file, engine::ContentErrors& errors) {
        CheckHud(scene, file, errors);
    });
}
