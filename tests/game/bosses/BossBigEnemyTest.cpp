/*
 * Plays out the fight against the giant boss: hits on his parts, the loss of shield and helmet,
 * fire, ice, the flash of a hit and his death. The fixture builds him in code, wiring private
 * fields by name as content would, and puts him in a scene with a hero, pools and effects. Tests
 * damage a part or a piece of armour, let time pass in whole frames, then read the body, the gun,
 * the materials and the trace. Spacing between hits matters throughout, because a hit that comes
 * too soon after an accepted one is refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/aggressors/AggressorWave.h"
#include "game/bosses/BossArmor.h"
#include "game/bosses/BossBigEnemy.h"
#include "game/bosses/BossBody.h"
#include "game/core/GameLoop.h"
#include "game/effects/EnemyPartFxPool.h"
#include "game/effects/FxPresenter.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/EnemyAnimationCallback.h"
#include "game/enemies/EnemyPart.h"
#include "game/enemies/EnemyShoot.h"
#include "game/enemies/Weapon.h"
#include "game/player/Player.h"
#include "game/pools/PoolPresenter.h"
#include "tests/game/GameTestSupport.h"

namespace {

using ::testing::ElementsAre;
using game::test::Set;

// The hero 12 m ahead of a giant in a wave of his own: a torso and a head (a visual and a box
// collider each, on the skinned rig's bones), a gun in the right hand, a kinematic shield on the
// left arm and a helmet, both unbreakable armour.
class BossBigEnemyTest : public ::testing::Test {
protected:
    // The two numbers are the accepted hits at which shield and helmet fly off. With the defaults
    // the first hit costs him the shield and the second the helmet, also in tests about something
    // else.
    void Build(int shieldAt = 1, int helmetAt = 2) {
        // The burst and the bullet live in a scene of their own in the templates state, apart from
        // the level, and the level's pools are given references to them.
        engine::GameObject& burstObject = templates.CreateGameObject("Burst");
        engine::ParticleSystem& burst = burstObject.AddComponent<engine::ParticleSystem>();
        Set(burst, "duration", 0.2f);
        burstObject.AddComponent<engine::ParticleSystemRenderer>();
        Set(burstObject.AddComponent<EnemyPartFxPool>(), "poolType", PoolType::EnemyBodyPart);
        engine::GameObject& bulletObject = templates.CreateGameObject("Bullet");
        bulletObject.AddComponent<engine::Rigidbody>().SetUseGravity(false);
        Bullet* bullet = &bulletObject.AddComponent<Bullet>();
        engine::ParticleSystem* bursts = &burst;
        // The builder copies the pointers and numbers, as they are locals of Build; the objects
        // pointed to belong to the templates scene, a member of the fixture.
        run.engine.Scenes().RegisterScene("level", [this, bullet, bursts, shieldAt, helmetAt](engine::Scene& scene,
                                                                                              std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            engine::GameObject& hero = scene.CreateGameObject("Hero");
            hero.GetTransform().SetPosition({0, 0, 12});
            hero.AddComponent<Player>();
            FxPresenter& effects = scene.CreateGameObject("Effects").AddComponent<FxPresenter>();
            Set(effects, "enemyBodyPartFx", FxPoolData{bursts, 4});
            Set(scene.CreateGameObject("Pools").AddComponent<PoolPresenter>(), "enemyBullet", engine::Ref<Bullet>(bullet));
            engine::GameObject& wave = scene.CreateGameObject("Wave");
            wave.AddComponent<AggressorWave>();
            BuildGiant(scene, wave.GetTransform(), shieldAt, helmetAt);
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
        // These can be looked up only after the load and its tick. They are plain pointers to the
        // current giant, and each Build replaces them.
        giant = run.engine.Scenes().FindGameObject("Wave/Giant")->GetComponent<BossBigEnemy>();
        body = giant->GetComponent<BossBody>();
        gun = giant->GetComponent<EnemyShoot>();
    }

    void BuildGiant(engine::Scene& scene, engine::Transform& wave, int shieldAt, int helmetAt) {
        engine::GameObject& root = scene.CreateGameObject("Giant", &wave);
        // Everything below is placed in local units and grows with this scale: the head at height
        // 1.8 ends up 3.24 above the root, and a 0.3 box becomes 0.54 wide.
        root.GetTransform().SetLocalScale({1.8f, 1.8f, 1.8f});
        BossBigEnemy& enemy = root.AddComponent<BossBigEnemy>();
        BossBody& boss = root.AddComponent<BossBody>();
        EnemyShoot& shoot = root.AddComponent<EnemyShoot>();
        Set(boss, "_hitNumberToLoseShield", shieldAt);
        Set(boss, "_hitNumberToLoseHelmet", helmetAt);
        // The fixture keeps this material, so tests can recognise the frozen look by comparing
        // pointers.
        Set(boss, "_freezeMaterial", ice);

        engine::GameObject& model = scene.CreateGameObject("Model", &root.GetTransform());
        auto controller = std::make_shared<engine::AnimatorController>("Giant");
        // Only the parameters and one default state without a clip are declared. No transitions
        // are added, so he stays in Idle and no result hangs on animation playing.
        for (const char* trigger : {"Threat", "Fired", "Shoot", "ShootOther"}) {
            controller->AddTrigger(trigger);
        }
        controller->AddInteger("Movement");
        const int layer = controller->AddLayer("Base");
        controller->AddState(layer, "Idle", nullptr);
        controller->SetDefaultState(layer, "Idle");
        engine::Animator& animator = model.AddComponent<engine::Animator>();
        animator.SetController(controller);
        // Set takes its type from the argument and demands an exact match with the field, so the
        // pointer is wrapped in a Ref here; a bare pointer would fail its assertion.
        Set(enemy, "_enemyBody", engine::Ref<engine::Transform>(&model.GetTransform()));
        Set(enemy, "_animator", engine::Ref<engine::Animator>(&animator));
        Set(enemy, "_enemyAnimationCallback", engine::Ref<EnemyAnimationCallback>(&model.AddComponent<EnemyAnimationCallback>()));

        // Each row gives the visual's name, the field of the boss body that receives it, the part
        // type and the local height.
        const struct {
            const char* name;
            const char* field;
            EnemyPartType type;
            float height;
        } parts[] = {{"Torso", "_body", EnemyPartType::Body, 1.2f},
                     {"Head", "_head", EnemyPartType::Head, 1.8f},
                     {"RightHand", "_rightHand", EnemyPartType::RightHand, 1.1f}};
        for (const auto& part : parts) {
            engine::GameObject& visual = scene.CreateGameObject(part.name, &model.GetTransform());
            visual.GetTransform().SetLocalPosition({0, part.height, 0});
            engine::SkinnedMeshRenderer& mesh = visual.AddComponent<engine::SkinnedMeshRenderer>();
            // Head and torso must differ in material, or the flash and thaw test couldn't tell
            // whether each got its own back.
            mesh.SetSharedMaterial(part.type == EnemyPartType::Head ? face : skin);
            // Only the torso and the head join the list for _playerModel; the right hand's mesh
            // stays out of it.
            if (part.type != EnemyPartType::RightHand) {
                playerModel.emplace_back(&mesh);
            }
            // The collider is a child of the visual, so it moves with it. PartOf relies on this
            // nesting and on the name "Collider".
            engine::GameObject& collider = scene.CreateGameObject("Collider", &visual.GetTransform());
            collider.AddComponent<engine::BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
            EnemyPart& enemyPart = collider.AddComponent<EnemyPart>();
            Set(enemyPart, "_partType", part.type);
            Set(enemyPart, "_enemyBody", engine::Ref<EnemyBody>(&boss));
            // The part is cast to its base because the list holds references to Part, not to
            // EnemyPart.
            Set(boss, part.field, BodyPart{&visual, {engine::Ref<Part>(static_cast<Part*>(&enemyPart))}});
            if (part.type == EnemyPartType::RightHand) {
                engine::GameObject& weapon = scene.CreateGameObject("Gun", &collider.GetTransform());
                // Kinematic, so the physics step leaves the gun where the hand carries it.
                weapon.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
                Set(shoot, "_weapons", std::vector<EnemyWeaponData>{{&weapon.AddComponent<Weapon>(), BulletType::Bullet, nullptr}});
            }
        }
        // Set copies the value, so this has to wait until the loop has filled the list.
        Set(boss, "_playerModel", playerModel);
        Set(boss, "_shield", engine::Ref<engine::Rigidbody>(&Piece(scene, model.GetTransform(), "Shield", 1.2f)));
        Set(boss, "_helmet", engine::Ref<engine::Rigidbody>(&Piece(scene, model.GetTransform(), "Helmet", 2.0f)));
    }

    // Makes one piece of armour beside and in front of the model's axis, and returns its body for
    // the boss field that refers to it.
    static engine::Rigidbody& Piece(engine::Scene& scene, engine::Transform& parent, const char* name, float height) {
        engine::GameObject& piece = scene.CreateGameObject(name, &parent);
        piece.GetTransform().SetLocalPosition({0.4f, height, 0.3f});
        piece.AddComponent<engine::BoxCollider>().SetSize({0.3f, 0.5f, 0.1f});
        engine::Rigidbody& rb = piece.AddComponent<engine::Rigidbody>();
        // Held kinematic and without gravity, the piece stays with its parent until it is thrown.
        // The throw test expects both settings to be reversed by then.
        rb.SetIsKinematic(true);
        rb.SetUseGravity(false);
        piece.AddComponent<BossArmor>();
        return rb;
    }

    EnemyPart& PartOf(const char* visual) {
        // The path exists for "Torso", "Head" and "RightHand"; the result is dereferenced
        // unchecked, so no other name may be passed.
        return *giant->GetComponent<BossBody>()->GetGameObject().GetTransform().Find(
            std::string("Model/") + visual + "/Collider")->GetGameObject().GetComponent<EnemyPart>();
    }
    void Seconds(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame at 60 a second: 0.2 s gives 12 frames and
        // 0.35 s gives 21.
        for (int frames = static_cast<int>(seconds * 60.0f + 0.5f); frames > 0; --frames) {
            run.engine.Tick();
        }
    }
    // Reads the trace for the hits the boss took, in order, with true for each one that counted.
    // It covers everything since the trace was last cleared.
    std::vector<bool> Accepted() const {
        std::vector<bool> accepted;
        for (const auto& line : run.Lines("Boss")) {
            if (line["event"] == "Hit") {
                accepted.push_back(line["accepted"]);
            }
        }
        return accepted;
    }

    game::test::TracedEngine run;
    // The physics, the rendering and the templates scene are all built on the engine in run, so
    // they must come after it here; they are then also destroyed before it.
    engine::PhysicsWorld physics{run.engine};
    engine::RenderSystem render{run.engine};
    engine::Scene templates{run.engine, "templates", "", engine::Scene::State::Templates};
    std::shared_ptr<engine::Material> skin = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> ice = std::make_shared<engine::Material>();
    // The head wears its own material, as a face is not a jacket.
    std::shared_ptr<engine::Material> face = std::make_shared<engine::Material>();
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> playerModel;
    BossBigEnemy* giant = nullptr;
    BossBody* body = nullptr;
    EnemyShoot* gun = nullptr;
};

// Five accepted hits kill him, whichever part they land on; one 0.2 s after an accepted hit
// changes nothing.
TEST_F(BossBigEnemyTest, FiveHitsKillHimAndEachIsFollowedByHalfASecondOfImmunity) {
    Build();
    const engine::Ref<BossBigEnemy> ref(giant);
    const char* targets[] = {"Torso", "Head", "RightHand", "Torso", "Head"};
    for (int hit = 0; hit < 5; ++hit) {
        ASSERT_FALSE(ref->IsDead()) << hit;
        PartOf(targets[hit]).GetDamage(1, true);
        if (hit < 4) {
            // The refused hit lands 0.2 s after the accepted one and the next part is struck at
            // 0.55 s, past the half second. That one is accepted, which shows that a refused hit
            // doesn't start the immunity over.
            Seconds(0.2f);
            PartOf("Torso").GetDamage(1, true);  // immune
            Seconds(0.35f);
        }
    }
    EXPECT_TRUE(ref->IsDead());
    // Four pairs of an accepted and a refused hit, then the fatal one: nine entries.
    EXPECT_THAT(Accepted(), ElementsAre(true, false, true, false, true, false, true, false, true));
    EXPECT_EQ(body->Health(), 0);
    EXPECT_FALSE(ref->GetGameObject().ActiveSelf());  // he burst
    // No limb was lost before the last hit: the head came off only in the final burst.
    EXPECT_EQ(run.Lines("Enemy").back()["event"], "OnDead");
    PartOf("Torso").GetDamage(1, true);  // a late arrow on the fallen body changes nothing
    // Ten calls were made in all, but only the five accepted ones are counted.
    EXPECT_EQ(body->HitCount(), 5);
}

// The shield flies at its hit number and switches the gun from "ShootOther" to "Shoot"; the
// helmet at its own; equal numbers throw both on one hit, the shield first.
TEST_F(BossBigEnemyTest, TheShieldThenTheHelmetFlyOff) {
    struct Case {
        int shieldAt;
        int helmetAt;
        // One list of names for each of the two hits, in the order in which the pieces must fly.
        std::vector<std::string> thrownByHit[2];
    };
    const Case cases[] = {
        {1, 2, {{"Shield"}, {"Helmet"}}},
        {1, 1, {{"Shield", "Helmet"}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.helmetAt);
        Build(c.shieldAt, c.helmetAt);
        EXPECT_EQ(gun->ShootAnimHash, gun->ShootAnimHash2);
        for (int hit = 0; hit < 2; ++hit) {
            // Cleared before each hit, so the lines read below belong to that hit alone.
            engine::Trace::ClearLines();
            PartOf("Torso").GetDamage(1, true);
            std::vector<std::string> thrown;
            for (const auto& line : run.Lines("Boss")) {
                if (line["event"] == "ThrowOff") {
                    thrown.push_back(line["name"]);
                }
            }
            EXPECT_EQ(thrown, c.thrownByHit[hit]) << hit;
            // Longer than the half second of immunity, so the next hit counts.
            Seconds(0.6f);
        }
        EXPECT_EQ(gun->ShootAnimHash, gun->ShootAnimHash1);
        // The body still returns both pieces after the throw. Each must have left the rig and fall
        // as an ordinary physics body.
        for (engine::Rigidbody* piece : {body->Shield(), body->Helmet()}) {
            EXPECT_EQ(piece->GetTransform().Parent(), nullptr);
            EXPECT_FALSE(piece->IsKinematic());
            EXPECT_TRUE(piece->UseGravity());
        }
    }
}

// Armour never wears through; fire and ice cost a point each like any arrow.
TEST_F(BossBigEnemyTest, ArmourFireAndIceEachCostOnePoint) {
    // The high numbers keep both pieces on him during the two hits on the shield.
    Build(3, 4);
    BossArmor& shield = *body->Shield()->GetGameObject().GetComponent<BossArmor>();
    for (int hit = 0; hit < 2; ++hit) {
        // Each hit asks for 5 points but costs him one, so health goes from 5 to 3 and the
        // shield's own stays at 1.
        static_cast<IDamagable&>(shield).GetDamage(5, true);
        Seconds(0.6f);
    }
    EXPECT_EQ(body->Health(), 3);
    EXPECT_EQ(shield.Health(), 1);
    EXPECT_NE(body->Shield()->GetTransform().Parent(), nullptr);  // still on his arm: hit 3 throws it

    PartOf("Torso").Burn(5.0f);
    // Fire takes a single point as well, 3 to 2, and a moment later he is no longer burning.
    EXPECT_EQ(body->Health(), 2);
    Seconds(0.1f);
    EXPECT_FALSE(body->IsBurning());
}

TEST_F(BossBigEnemyTest, IceFreezesHimForItsTimeAndTheLastPointKillsHimFrozen) {
    Build();
    engine::Animator& animator = *giant->GetAnimator();
    PartOf("Head").Freeze(2.0f, true);
    EXPECT_EQ(body->Health(), 4);
    EXPECT_TRUE(body->IsFrozen());
    EXPECT_FALSE(animator.Enabled());
    EXPECT_EQ(body->CurrentMaterial(), ice);
    // Past the immunity but well inside the two seconds of ice, so the next hit is accepted while
    // he is still frozen.
    Seconds(0.6f);
    PartOf("Torso").GetDamage(1, true);  // still frozen, still hurt
    EXPECT_EQ(body->Health(), 3);
    // This brings the time since the freeze to 2.1 s. He thaws on time, so the hit in between
    // didn't prolong the ice.
    Seconds(1.5f);
    EXPECT_FALSE(body->IsFrozen());
    EXPECT_TRUE(animator.Enabled());
    EXPECT_EQ(body->CurrentMaterial(), body->NormalMaterial());

    const engine::Ref<BossBigEnemy> ref(giant);
    // Two spaced hits take him from 3 points to 1, so that the freeze below is the fatal blow.
    for (int hit = 0; hit < 2; ++hit) {
        PartOf("Torso").GetDamage(1, true);
        Seconds(0.6f);
    }
    ASSERT_EQ(body->Health(), 1);
    PartOf("Torso").Freeze(2.0f, true);
    EXPECT_TRUE(ref->IsDead());
    // Death must not thaw him: he is still frozen once the last point is gone.
    EXPECT_TRUE(body->IsFrozen());
}

// After a flash and after a thaw every part is back in its own material, not the torso's.
TEST_F(BossBigEnemyTest, FlashAndThawGiveEachPartBackItsOwnMaterial) {
    Build();
    // Returns the material a part wears now, as a shared pointer, so the checks compare identity
    // and not looks.
    const auto materialOf = [this](const char* part) {
        return giant->GetGameObject().GetTransform().Find(std::string("Model/") + part)->GetGameObject()
            .GetComponent<engine::SkinnedMeshRenderer>()->GetSharedMaterial();
    };
    PartOf("Torso").GetDamage(1, true);
    // The torso was struck, yet the head flashes too: a hit colours the whole body.
    EXPECT_EQ(materialOf("Head"), body->HitMaterial());
    Seconds(0.3f);
    EXPECT_EQ(materialOf("Torso"), skin);
    EXPECT_EQ(materialOf("Head"), face);
    // With the 0.3 s before, this makes 0.7 s since the hit, so the freeze below isn't refused.
    Seconds(0.4f);
    PartOf("Torso").Freeze(1.0f, true);  // also a hit: the flash ends in the ice
    // Long enough for a flash to end, but short of the one second of ice, so the head must show
    // ice and not its own face.
    Seconds(0.3f);
    EXPECT_EQ(materialOf("Head"), ice);
    // Now 1.3 s after the freeze, so the ice is over and each part's own material must be back.
    Seconds(1.0f);
    EXPECT_EQ(materialOf("Torso"), skin);
    EXPECT_EQ(materialOf("Head"), face);
}

// Each hit that does not kill stops his gun for the flash and starts it again afterwards.
TEST_F(BossBigEnemyTest, AHitInterruptsHisShootingForTheFlash) {
    Build();
    gun->StartShoot();
    ASSERT_TRUE(gun->IsLooping());
    PartOf("Torso").GetDamage(1, true);
    EXPECT_FALSE(gun->IsLooping());
    // Nine frames are enough for the flash to end. The gun is firing again while the half second
    // of immunity still runs.
    Seconds(0.15f);
    EXPECT_TRUE(gun->IsLooping());
}

}  // namespace
