/*
 * Runs a hero through hits, death, a walk and the sense ability, and checks his health, flags,
 * events and trace lines. The fixture loads a one-hero level, ticks once, and then subscribes to
 * the hero's and the game loop's events, which write into one shared list in firing order. A hit
 * costs health only after a short delay, so a test hits, runs frames, and then reads the outcome.
 * Tests that care only about a later hit empty the list in between.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/SceneObjects.h"
#include "game/core/GameLoop.h"
#include "game/player/Player.h"
#include "tests/game/GameTestSupport.h"

namespace {

using ::testing::ElementsAre;

// The hero with the walk hooks a walking component would use.
class TestHero : public Player {
    QUIVER_COMPONENT(TestHero)

public:
    // Damage goes off before the walk begins, and EndWalk turns it back on only after the walk has
    // stopped, so the hero is covered for the whole walk.
    void BeginWalk() {
        DisableTakeDamage();
        PrepareForMoving();
        StartMoving();
    }
    void EndWalk() {
        StopMoving();
        EnableTakeDamage();
    }
};

class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        run.engine.Scenes().RegisterScene("level", [](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            engine::GameObject& heroObject = scene.CreateGameObject("Hero");
            TestHero& created = heroObject.AddComponent<TestHero>();
            auto& model = scene.CreateGameObject("Model", &heroObject.GetTransform()).AddComponent<engine::SkinnedMeshRenderer>();
            model.SetSharedMaterial(std::make_shared<engine::Material>());
            // The field is found by its name, so renaming it breaks this at run time, not at
            // compile time. The cast has to match the field's declared type.
            const engine::ComponentType& type = created.Type();
            *static_cast<engine::Ref<engine::SkinnedMeshRenderer>*>(type.FindField("_playerModel")->Address(type.FieldOwner(created))) = &model;
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
        // The downcast holds because the level's only Player is the TestHero created above.
        hero = static_cast<TestHero*>(Player::Instance());
        // Health is read while the event fires, so an entry shows what a listener would see at
        // that moment.
        hero->OnGetDamage.Subscribe(nullptr, [this] { seen.push_back("damage " + std::to_string(hero->Health())); });
        hero->OnDead.Subscribe(nullptr, [this] { seen.push_back("dead " + std::to_string(hero->Health())); });
        hero->NeedShake.Subscribe(nullptr, [this] { seen.push_back("shake"); });
        GameLoop::Instance()->OnLoseGame.Subscribe(nullptr, [this] { seen.push_back("lose"); });
    }

    void RunSeconds(double seconds) {
        // Seconds become frames at 60 a second. Adding 0.5 rounds to the nearest frame: 0.05 s
        // gives 3, and a product just under a whole number loses none.
        for (int frames = static_cast<int>(seconds * 60.0 + 0.5); frames > 0; --frames) {
            run.engine.Tick();
        }
    }

    game::test::TracedEngine run;
    TestHero* hero = nullptr;
    std::vector<std::string> seen;
};

TEST_F(PlayerTest, HitsWhileWalkingOrAfterDeathChangeNothing) {
    hero->BeginWalk();
    EXPECT_TRUE(hero->IsMoving());
    EXPECT_FALSE(hero->CanShoot());
    hero->Hit(2);
    // Half a second outlasts the delay before damage lands, so a hit that was merely postponed
    // would show up here.
    RunSeconds(0.5);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(hero->Health(), 5);
    EXPECT_TRUE(run.Lines("MyVibration").empty());
    hero->EndWalk();
    EXPECT_TRUE(hero->CanShoot());

    // The hero starts with 5 health, so this one hit is fatal.
    hero->Hit(5);
    RunSeconds(0.5);
    ASSERT_TRUE(hero->IsDead());
    seen.clear();
    hero->Hit(1);
    RunSeconds(0.5);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(hero->Health(), 0);
}

TEST_F(PlayerTest, EachHitCostsItsDamageAfterTheFlash) {
    engine::SkinnedMeshRenderer& model = *hero->PlayerModel();
    // What the model draws with (reading the shared material never copies it).
    const std::shared_ptr<engine::Material> normal = model.GetSharedMaterial();
    hero->Hit(1);
    EXPECT_EQ(model.GetSharedMaterial()->GetColor(), (engine::Color{1, 0, 0, 1}));  // the red flash
    // The red sits on a different material. Tinting the shared one would colour everything else
    // that draws with it.
    EXPECT_EQ(normal->GetColor(), engine::Color::White());
    RunSeconds(0.05);
    // The first flash is still running, so two hits are now pending. Each shakes at once but lands
    // on its own: 5 to 4, then 4 to 3.
    hero->Hit(1);
    EXPECT_EQ(hero->Health(), 5);  // damage lands when the flash ends (0.1 real seconds)
    RunSeconds(0.2);
    EXPECT_THAT(seen, ElementsAre("shake", "shake", "damage 4", "damage 3"));
    // The very same material object is back, even though the two flashes overlapped.
    EXPECT_EQ(model.GetSharedMaterial(), normal);
    const auto hits = run.Lines("Player");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1]["event"], "Hit");
    EXPECT_EQ(hits[1]["damage"], 1);
    EXPECT_EQ(hits[1]["health"], 3);
    EXPECT_EQ(run.Lines("MyVibration").size(), 2u);
}

TEST_F(PlayerTest, AFatalHitReportsTheDamageThenDiesAndLoses) {
    hero->Hit(4);
    RunSeconds(0.2);
    seen.clear();
    hero->Hit(3);  // health 1 → −2, reported, then death sets 0
    RunSeconds(0.2);
    EXPECT_THAT(seen, ElementsAre("shake", "damage -2", "dead -2", "lose"));
    EXPECT_EQ(hero->Health(), 0);
    EXPECT_TRUE(hero->IsDead());
    EXPECT_FALSE(hero->CanShoot());  // the game's end disables shooting
}

TEST_F(PlayerTest, DeathCancelsAPendingHit) {
    hero->Hit(5);
    RunSeconds(0.05);
    hero->Hit(1);  // would land 0.05 s after the fatal one
    RunSeconds(0.5);
    // The second hit shakes on arrival, but its damage is dropped when the first one kills.
    EXPECT_THAT(seen, ElementsAre("shake", "shake", "damage 0", "dead 0", "lose"));
    EXPECT_EQ(run.Lines("Player").size(), 2u);  // one Hit, then OnDead
}

TEST_F(PlayerTest, FlagWritesRaiseTheirEvents) {
    int prepared = 0;
    std::vector<int> counts;
    hero->OnPreparedForShot.Subscribe(nullptr, [&prepared] { ++prepared; });
    hero->HitCountChanged.Subscribe(nullptr, [&counts](int count) { counts.push_back(count); });
    hero->SetReadyToShoot(true);
    hero->SetReadyToShoot(true);
    hero->SetReadyToShoot(false);
    // Both writes of true count, though the second changes nothing; the write of false raises no
    // event.
    EXPECT_EQ(prepared, 2);
    hero->SetHitCount(hero->HitCount() + 1);
    hero->SetHitCount(0);
    EXPECT_THAT(counts, ElementsAre(1, 0));
}

TEST_F(PlayerTest, SenseNeedsTheHeroOutOfCoverToAim) {
    int senses = 0;
    hero->SenceOn.Subscribe(nullptr, [&senses] { ++senses; });
    hero->SpiderSence();  // no cover
    hero->SetInCover(true);
    hero->SpiderSence();  // hiding, not aiming
    EXPECT_EQ(senses, 0);
    // Cover is still set, so readiness is the one thing that differs from the refused call above.
    hero->SetReadyToShoot(true);
    hero->SpiderSence();
    EXPECT_EQ(senses, 1);
    run.engine.Tick();
    EXPECT_FLOAT_EQ(run.engine.GetTime().TimeScale(), 0.5f);
    // Were the wait counted in slowed time, only about 1.05 s of it would have passed by now.
    RunSeconds(2.1);  // real seconds: unaffected by the slow motion
    EXPECT_FLOAT_EQ(run.engine.GetTime().TimeScale(), 1.0f);
}

}  // namespace
