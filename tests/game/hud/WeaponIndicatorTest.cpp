/*
 * Checks that the image on a HUD object swaps its sprite to match the arrow kind the hero holds.
 * The scene builder wires one indicator to the hero's shoot component, to the image and to four
 * sprites. After a first tick the test reads the starting picture, then gives the hero one kind
 * after another and ticks between giving and reading, so the change reaches the image through the
 * running indicator.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTexture.h"
#include "game/hud/WeaponIndicator.h"
#include "game/player/PlayerShoot.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// The picture follows the bow: common at the start, then each kind the hero is given.
TEST(WeaponIndicatorTest, ThePictureShowsTheActiveArrowKind) {
    game::test::TracedEngine run;
    auto texture = std::make_shared<engine::UiTexture>(1, 1);
    // The builder captures these locals by reference and hands their addresses to the indicator,
    // so they have to outlive the ticks below. Their names are what the expectations compare.
    const engine::Sprite common{texture, "common"}, freeze{texture, "freeze"}, fire{texture, "fire"}, explose{texture, "explose"};
    run.engine.Scenes().RegisterScene("hud", [&](engine::Scene& scene, std::string&) {
        PlayerShoot& shoot = scene.CreateGameObject("Hero").AddComponent<PlayerShoot>();
        engine::GameObject& hud = scene.CreateGameObject("Weapon");
        engine::Image& picture = hud.AddComponent<engine::Image>();
        WeaponIndicator& indicator = hud.AddComponent<WeaponIndicator>();
        Set(indicator, "_playerShoot", engine::Ref<PlayerShoot>(&shoot));
        Set(indicator, "_image", engine::Ref<engine::Image>(&picture));
        Set(indicator, "_common", engine::Asset<engine::Sprite>(&common, nullptr));
        Set(indicator, "_freeze", engine::Asset<engine::Sprite>(&freeze, nullptr));
        Set(indicator, "_fire", engine::Asset<engine::Sprite>(&fire, nullptr));
        Set(indicator, "_explose", engine::Asset<engine::Sprite>(&explose, nullptr));
        return true;
    });
    run.engine.Scenes().LoadScene("hud");
    run.engine.Tick();
    PlayerShoot& shoot = *run.engine.Scenes().FindGameObject("Hero")->GetComponent<PlayerShoot>();
    const engine::Image& picture = *run.engine.Scenes().FindGameObject("Weapon")->GetComponent<engine::Image>();
    // Asserted, not expected, because the next line dereferences the sprite.
    ASSERT_NE(picture.GetSprite(), nullptr);
    EXPECT_EQ(picture.GetSprite()->Name(), "common");
    // Common comes last, so the list also covers going back from a special bow to the starting
    // picture.
    const std::pair<WeaponType, const char*> given[] = {
        {WeaponType::Fire, "fire"}, {WeaponType::Freeze, "freeze"}, {WeaponType::Explose, "explose"}, {WeaponType::Common, "common"}};
    for (const auto& [type, name] : given) {
        shoot.GiveWeapon(type);
        run.engine.Tick();
        EXPECT_EQ(picture.GetSprite()->Name(), name);
    }
}

}  // namespace
