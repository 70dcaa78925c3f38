#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTexture.h"
#include "game/core/GameLoop.h"
#include "game/player/Player.h"
#include "game/player/PlayerShoot.h"
#include "game/shop/WeaponShop.h"
#include "game/shop/WeaponShopButton.h"
#include "game/waves/StartWave.h"
#include "game/waves/WaveController.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// A shop level: the hero with his four bows, a start wave that waits for the choice and a second
// wave, and a shop of three buttons (Common, Fire, Explose) whose storage has pictures for
// Common and Fire only, Fire with a special marker.
class ShopFixture {
public:
    ShopFixture() {
        run.engine.Scenes().RegisterScene("level", [this](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            engine::GameObject& hero = scene.CreateGameObject("Hero");
            hero.AddComponent<Player>();
            PlayerShoot& shooting = hero.AddComponent<PlayerShoot>();
            for (const char* bow : {"_commonWeapon", "_fireWeapon", "_freezeWeapon", "_exploseWeapon"}) {
                WeaponData data;
                data.Weapon = &scene.CreateGameObject(bow, &hero.GetTransform());
                Set(shooting, bow, data);
            }
            engine::GameObject& waves = scene.CreateGameObject("Waves");
            waves.AddComponent<WaveController>();
            scene.CreateGameObject("Start", &waves.GetTransform()).AddComponent<StartWave>();
            scene.CreateGameObject("Next", &waves.GetTransform()).AddComponent<Wave>();

            engine::GameObject& shopObject = scene.CreateGameObject("Shop");
            engine::GameObject& special = scene.CreateGameObject("Special", &shopObject.GetTransform());
            special.SetActive(false);
            std::vector<engine::Ref<WeaponShopButton>> buttons;
            for (const WeaponType kind : {WeaponType::Common, WeaponType::Fire, WeaponType::Explose}) {
                engine::GameObject& object =
                    scene.CreateGameObject(std::string(engine::EnumName(kind)), &shopObject.GetTransform());
                WeaponItem item;
                item.WeaponType = kind;
                item.Button = &object.AddComponent<engine::Button>();
                item.Image = &scene.CreateGameObject("Picture", &object.GetTransform()).AddComponent<engine::Image>();
                item.Image->SetSprite(&own);
                WeaponShopButton& button = object.AddComponent<WeaponShopButton>();
                Set(button, "_item", item);
                buttons.emplace_back(&button);
            }
            WeaponShop& shop = shopObject.AddComponent<WeaponShop>();
            std::vector<WeaponInStorageData> storage(2);
            storage[0].WeaponType = WeaponType::Common;
            storage[0].Sprite = engine::Asset<engine::Sprite>(&common, nullptr);
            storage[1].WeaponType = WeaponType::Fire;
            storage[1].Sprite = engine::Asset<engine::Sprite>(&fire, nullptr);
            storage[1].Special = &special;
            Set(shop, "_weapons", storage);
            Set(shop, "_weaponShopButtons", buttons);
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        Ticks(3);  // the level has started and the first wave waits
    }

    engine::GameObject& Find(const char* path) { return *run.engine.Scenes().FindGameObject(path); }
    const engine::Sprite* Picture(const char* button) {
        return Find(button).GetTransform().GetChild(0).GetGameObject().GetComponent<engine::Image>()->GetSprite();
    }
    void Ticks(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            run.engine.Tick();
        }
    }

    game::test::TracedEngine run;
    std::shared_ptr<engine::UiTexture> texture = std::make_shared<engine::UiTexture>(1, 1);
    engine::Sprite own{texture, "own"};
    engine::Sprite common{texture, "common"};
    engine::Sprite fire{texture, "fire"};
};

// Each button shows its weapon's picture from the storage; one with no entry keeps its own. The
// marker of the weapon that has one is shown.
TEST(WeaponShopTest, ButtonsShowTheirWeaponsPicturesAndTheSpecialMarker) {
    ShopFixture level;
    EXPECT_EQ(level.Picture("Shop/Common")->Name(), "common");
    EXPECT_EQ(level.Picture("Shop/Fire")->Name(), "fire");
    EXPECT_EQ(level.Picture("Shop/Explose")->Name(), "own");
    EXPECT_TRUE(level.Find("Shop/Special").ActiveSelf());
}

// While the shop is open the hero cannot shoot and the start wave holds him; a click gives the
// weapon (also one without a picture), completes the start wave so that the level moves on, lets
// him shoot and closes the shop, which takes no second choice.
TEST(WeaponShopTest, AChoiceGivesTheWeaponCompletesTheStartWaveAndClosesTheShop) {
    for (const char* choice : {"Shop/Fire", "Shop/Explose"}) {
        SCOPED_TRACE(choice);
        ShopFixture level;
        Player& hero = *Player::Instance();
        EXPECT_FALSE(hero.CanShoot());
        level.Ticks(60);
        EXPECT_EQ(WaveController::Instance()->GetCurrentWave()->Name(), "Start");
        EXPECT_FALSE(hero.CanShoot());

        engine::GameObject& shop = level.Find("Shop");
        level.Find(choice).GetComponent<engine::Button>()->Press();
        const std::string bow = std::string(choice) == "Shop/Fire" ? "_fireWeapon" : "_exploseWeapon";
        EXPECT_EQ(hero.GetComponent<PlayerShoot>()->ActiveWeapon(), &level.Find(("Hero/" + bow).c_str()));
        EXPECT_TRUE(hero.CanShoot());
        EXPECT_FALSE(shop.ActiveSelf());
        const auto chosen = level.run.Lines("WeaponShop");
        ASSERT_EQ(chosen.size(), 1u);
        EXPECT_EQ(chosen[0]["weapon"], choice + 5);
        level.Ticks(2);
        EXPECT_EQ(WaveController::Instance()->Waves()[0]->State(), WaveState::Passed);
        EXPECT_EQ(WaveController::Instance()->GetCurrentWave()->Name(), "Next");
    }
}

}  // namespace
