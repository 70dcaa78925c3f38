/*
 * Builds a small level in code and checks how a cover takes hits in the hero's place. Build sets
 * fields by name through Set and plays the waves on until the hero is behind the cover. The tests
 * then call Hit on the hero and not on the cover, so the passing of damage between the two is
 * exercised as well. The cached pointers stay null until Build has run, so each test calls it
 * first.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameLoop.h"
#include "game/player/Player.h"
#include "game/waves/Cover.h"
#include "game/waves/StartWave.h"
#include "game/waves/WaveController.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// A level whose second wave has a cover of `pieces` pieces (none: an invulnerable wall) and whose
// third has none.
class CoverTest : public ::testing::Test {
protected:
    void Build(int pieces) {
        run.engine.Scenes().RegisterScene("level", [pieces](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            scene.CreateGameObject("Hero").AddComponent<Player>();
            engine::GameObject& waves = scene.CreateGameObject("Waves");
            waves.AddComponent<WaveController>();
            // The tests count on the order in which these children are made: Start is Waves()[0],
            // Fight is Waves()[1] and Open Ground is Waves()[2].
            Set(scene.CreateGameObject("Start", &waves.GetTransform()).AddComponent<StartWave>(), "_immediatelyStart", true);
            Wave& fight = scene.CreateGameObject("Fight", &waves.GetTransform()).AddComponent<Wave>();
            scene.CreateGameObject("Open Ground", &waves.GetTransform()).AddComponent<Wave>();

            engine::GameObject& coverObject = scene.CreateGameObject("Cover");
            engine::GameObject& whole = scene.CreateGameObject("Whole", &coverObject.GetTransform());
            whole.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::make_shared<engine::Material>());
            engine::GameObject& broken = scene.CreateGameObject("Broken", &coverObject.GetTransform());
            std::vector<CoverPart> parts;
            for (int i = 0; i < pieces; ++i) {
                engine::GameObject& piece = scene.CreateGameObject("Piece" + std::to_string(i), &broken.GetTransform());
                piece.GetTransform().SetPosition({static_cast<float>(i), 0.5f, 3});
                piece.AddComponent<engine::BoxCollider>();
                auto& body = piece.AddComponent<engine::Rigidbody>();
                // A piece holds its place as a kinematic body until a hit knocks it off. The first
                // test sees this as Piece0 no longer being kinematic.
                body.SetIsKinematic(true);
                auto& mesh = piece.AddComponent<engine::MeshRenderer>();
                mesh.SetSharedMaterial(std::make_shared<engine::Material>());
                parts.push_back(CoverPart{&body, &mesh, {0, 1, 1}, 10.0f});
            }
            // Whole is shown and Broken hidden until the first hit swaps them, after which a
            // lookup by path finds Broken and no longer finds Whole.
            broken.SetActive(false);
            engine::GameObject& aim = scene.CreateGameObject("Aim", &coverObject.GetTransform());
            Cover& cover = coverObject.AddComponent<Cover>();
            Set(cover, "_object", engine::Ref<engine::GameObject>(&whole));
            Set(cover, "_destroyedObject", engine::Ref<engine::GameObject>(&broken));
            Set(cover, "_parts", parts);
            Set(cover, "_hitPoint", engine::Ref<engine::Transform>(&aim.GetTransform()));
            // Fight alone is given a cover. Open Ground keeps its field unset, and that is what
            // exposes the hero there.
            Set(fight, "_cover", engine::Ref<Cover>(&cover));
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
        controller = WaveController::Instance();
        hero = Player::Instance();
        cover = run.engine.Scenes().FindGameObject("Cover")->GetComponent<Cover>();
        // The start wave gets a frame to pass by itself before Fight is activated.
        controller->Waves()[0]->ActiveWave();
        run.engine.Tick();
        controller->Waves()[1]->ActiveWave();  // the hero crouches behind the cover
    }
    void Frames(int frames) {
        for (; frames > 0; --frames) {
            run.engine.Tick();
        }
    }

    game::test::TracedEngine run;
    // Built from run.engine, so it must stay declared after run: members are constructed in this
    // order and destroyed in reverse.
    engine::PhysicsWorld physics{run.engine};
    WaveController* controller = nullptr;
    Player* hero = nullptr;
    Cover* cover = nullptr;
};

// Each hit costs one piece, so three pieces go 3, 2, 1, 0, and with the last one the cover stops
// hiding the hero.
TEST_F(CoverTest, ThreeHitsKnockOffThreePiecesAndExposeTheHero) {
    Build(3);
    ASSERT_TRUE(hero->InCover());
    EXPECT_EQ(hero->HitPoint(), &run.engine.Scenes().FindGameObject("Cover/Aim")->GetTransform());
    hero->Hit(1);  // hiding: the cover takes it
    EXPECT_FALSE(run.engine.Scenes().FindGameObject("Cover/Whole") != nullptr);
    EXPECT_TRUE(run.engine.Scenes().FindGameObject("Cover/Broken") != nullptr);
    EXPECT_EQ(cover->PartsLeft(), 2u);
    engine::GameObject* first = run.engine.Scenes().FindGameObject("Cover/Broken/Piece0");
    EXPECT_FALSE(first->GetComponent<engine::Rigidbody>()->IsKinematic());
    hero->Hit(1);
    hero->Hit(1);
    EXPECT_EQ(cover->PartsLeft(), 0u);
    EXPECT_FALSE(hero->InCover());
    // Health is read only after some frames, here and below, so that a loss arriving with a delay
    // would still be seen.
    Frames(30);
    EXPECT_EQ(hero->Health(), 5);  // the cover took all three
    EXPECT_GT(first->GetTransform().Position().y, 0.5f);  // knocked up and away

    hero->SetReadyToShoot(true);  // standing up to shoot, exposed: the hero is hit
    hero->Hit(1);
    Frames(10);
    EXPECT_EQ(hero->Health(), 4);
}

TEST_F(CoverTest, AtTheNextWaveWithoutCoverTheHeroIsExposed) {
    Build(0);  // a cover that never breaks, so only the wave change can take him out of it
    ASSERT_TRUE(hero->InCover());
    // No tick comes between this call and the two checks, so the hero has to leave the cover
    // within the activation itself.
    controller->Waves()[2]->ActiveWave();
    EXPECT_FALSE(hero->InCover());
    EXPECT_EQ(hero->HitPoint(), nullptr);  // his own, which this hero leaves unset
    hero->Hit(1);  // not aiming, and nothing to hide behind
    Frames(10);
    EXPECT_EQ(hero->Health(), 4);
}

TEST_F(CoverTest, ACoverWithoutPiecesOnlyFlashes) {
    Build(0);
    engine::MeshRenderer& whole = *run.engine.Scenes().FindGameObject("Cover/Whole")->GetComponent<engine::MeshRenderer>();
    // Compared by pointer and not by colour: a flash has to swap in another material, then put
    // this very object back.
    const auto normal = whole.GetSharedMaterial();
    // Five hits match the hero's full health of 5, so he would be at 0 if they got through to him.
    for (int hit = 0; hit < 5; ++hit) {
        hero->Hit(1);
        EXPECT_EQ(whole.GetSharedMaterial()->GetColor(), engine::Color::White());
        EXPECT_NE(whole.GetSharedMaterial(), normal);
        // At 60 frames a second seven frames are about 0.117 s, just past the flash, while six
        // would land right on 0.1 s.
        Frames(7);  // 0.1 s of game time
        EXPECT_EQ(whole.GetSharedMaterial(), normal);
    }
    EXPECT_TRUE(hero->InCover());
    EXPECT_TRUE(cover->Invulnerable());
    EXPECT_EQ(hero->Health(), 5);
}

}  // namespace
