#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/bosses/BossHelicopter.h"
#include "game/bosses/Helicopter.h"
#include "game/bosses/HelicopterBlades.h"
#include "game/bosses/HelicopterShoot.h"
#include "game/core/GameLoop.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "game/pools/PoolPresenter.h"
#include "game/projectiles/Explose.h"
#include "tests/game/GameTestSupport.h"

namespace {

using ::testing::ElementsAre;
using game::test::Set;

// The hero at the origin; 20 m ahead a helicopter boss whose body faces him, with a rotor, a
// tail rotor, a gun, smoke, an intact and a damaged model and a gunner on each side. It climbs
// to a hover point 8 m up and 2 m to the side of the boss object; below 3 m it explodes. With
// `roof` a flat roof stands under the hover point at 5 m, above that height.
class BossHelicopterTest : public ::testing::Test {
protected:
    void Build(bool roof = false) {
        engine::GameObject& blastTemplate = templates.CreateGameObject("Blast");
        Explose* blast = &blastTemplate.AddComponent<Explose>();
        engine::GameObject& bulletTemplate = templates.CreateGameObject("Bullet");
        bulletTemplate.AddComponent<engine::Rigidbody>().SetUseGravity(false);
        Bullet* bullet = &bulletTemplate.AddComponent<Bullet>();
        run.engine.Scenes().RegisterScene("level", [this, blast, bullet, roof](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            engine::GameObject& hero = scene.CreateGameObject("Hero");
            Player& player = hero.AddComponent<Player>();
            engine::GameObject& hit = scene.CreateGameObject("HitPoint", &hero.GetTransform());
            hit.GetTransform().SetLocalPosition({0, 1.5f, 0});
            Set(player, "_hitPoint", engine::Ref<engine::Transform>(&hit.GetTransform()));
            Set(scene.CreateGameObject("Pools").AddComponent<PoolPresenter>(), "enemyBullet", engine::Ref<Bullet>(bullet));
            if (roof) {
                engine::GameObject& top = scene.CreateGameObject("Roof");
                top.GetTransform().SetPosition({2, 4.5f, 20});
                top.AddComponent<engine::BoxCollider>().SetSize({10, 1, 10});
            }
            BuildBoss(scene, *blast);
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
        boss = run.engine.Scenes().FindGameObject("Boss")->GetComponent<BossHelicopter>();
    }

    void BuildBoss(engine::Scene& scene, Explose& blast) {
        engine::GameObject& root = scene.CreateGameObject("Boss");
        root.GetTransform().SetPosition({0, 0, 20});
        BossHelicopter& helicopter = root.AddComponent<BossHelicopter>();
        engine::GameObject& fly = scene.CreateGameObject("Fly", &root.GetTransform());
        fly.GetTransform().SetLocalPosition({2, 8, 0});
        engine::GameObject& destroy = scene.CreateGameObject("Destroy", &root.GetTransform());
        destroy.GetTransform().SetLocalPosition({0, 3, 0});

        engine::GameObject& body = scene.CreateGameObject("Body", &root.GetTransform());
        body.GetTransform().SetRotation(engine::rotation::LookRotation({0, 0, -1}));
        engine::Rigidbody& rb = body.AddComponent<engine::Rigidbody>();
        rb.SetIsKinematic(true);
        rb.SetUseGravity(false);
        body.AddComponent<engine::BoxCollider>().SetSize({2, 1.5f, 4});
        Set(body.AddComponent<Helicopter>(), "_boss", engine::Ref<Boss>(&helicopter));
        engine::GameObject& normal = scene.CreateGameObject("Normal", &body.GetTransform());
        engine::MeshRenderer& hull = normal.AddComponent<engine::MeshRenderer>();
        hull.SetSharedMaterial(paint);
        engine::GameObject& damaged = scene.CreateGameObject("Damaged", &body.GetTransform());
        damaged.SetActive(false);
        engine::GameObject& smoke = scene.CreateGameObject("Smoke", &body.GetTransform());
        engine::ParticleSystem& smokeFx = smoke.AddComponent<engine::ParticleSystem>();
        smoke.SetActive(false);
        HelicopterBlades& rotor = Rotor(scene, body.GetTransform(), "Rotor", false);
        HelicopterBlades& tail = Rotor(scene, body.GetTransform(), "Tail", true);
        engine::GameObject& gun = scene.CreateGameObject("Gun", &body.GetTransform());
        HelicopterShoot& shoot = gun.AddComponent<HelicopterShoot>();
        Set(shoot, "_hitChance", 0.0f);

        Set(helicopter, "_playerModel", std::vector<engine::Ref<engine::MeshRenderer>>{&hull});
        Set(helicopter, "_flyPosition", engine::Ref<engine::Transform>(&fly.GetTransform()));
        Set(helicopter, "_destroyPosition", engine::Ref<engine::Transform>(&destroy.GetTransform()));
        Set(helicopter, "_flySpeed", 4.0f);
        Set(helicopter, "_speedRotate", 2.0f);
        Set(helicopter, "_explose", engine::Ref<Explose>(&blast));
        Set(helicopter, "_timeBeforeSmoke", 0.3f);
        Set(helicopter, "_smoke", engine::Ref<engine::ParticleSystem>(&smokeFx));
        Set(helicopter, "_helicopterShoot", engine::Ref<HelicopterShoot>(&shoot));
        Set(helicopter, "_blades", engine::Ref<HelicopterBlades>(&rotor));
        Set(helicopter, "_miniBlades", engine::Ref<HelicopterBlades>(&tail));
        Set(helicopter, "_helicopter", engine::Ref<engine::Transform>(&body.GetTransform()));
        Set(helicopter, "_leftPassanger", engine::Ref<Enemy>(&Gunner(scene, body.GetTransform(), "Left", -0.8f)));
        Set(helicopter, "_rightPassanger", engine::Ref<Enemy>(&Gunner(scene, body.GetTransform(), "Right", 0.8f)));
        Set(helicopter, "normalModel", engine::Ref<engine::GameObject>(&normal));
        Set(helicopter, "destroyModel", engine::Ref<engine::GameObject>(&damaged));
    }

    static HelicopterBlades& Rotor(engine::Scene& scene, engine::Transform& body, const char* name, bool right) {
        engine::GameObject& rotor = scene.CreateGameObject(name, &body);
        rotor.GetTransform().SetLocalPosition({0, 1, right ? -2.0f : 0.0f});
        scene.CreateGameObject("Pivot", &rotor.GetTransform());
        engine::GameObject& wash = scene.CreateGameObject("Wash", &rotor.GetTransform());
        HelicopterBlades& blades = rotor.AddComponent<HelicopterBlades>();
        Set(blades, "_particles", engine::Ref<engine::GameObject>(&wash));
        Set(blades, "right", right);
        Set(blades, "speed", 720.0f);
        return blades;
    }

    static Enemy& Gunner(engine::Scene& scene, engine::Transform& body, const char* name, float side) {
        engine::GameObject& gunner = scene.CreateGameObject(name, &body);
        gunner.GetTransform().SetLocalPosition({side, 0, 0});
        Enemy& enemy = gunner.AddComponent<Enemy>();
        Set(enemy, "_specialConditionsToAggro", true);
        Set(enemy, "_enemyBody", engine::Ref<engine::Transform>(&gunner.GetTransform()));
        return enemy;
    }

    // An object below the boss by its path ("Body/Smoke"), active or not.
    engine::GameObject& Object(const char* path) { return boss->GetTransform().Find(path)->GetGameObject(); }
    void Seconds(float seconds) {
        for (int frames = static_cast<int>(seconds * 60.0f + 0.5f); frames > 0; --frames) {
            run.engine.Tick();
        }
    }
    std::vector<std::string> Phases() const {
        std::vector<std::string> phases;
        for (const auto& line : run.Lines("Boss")) {
            if (line["event"] == "Phase") {
                phases.push_back(line["phase"]);
            }
        }
        return phases;
    }
    std::vector<bool> Accepted() const {
        std::vector<bool> accepted;
        for (const auto& line : run.Lines("Boss")) {
            if (line["event"] == "Hit") {
                accepted.push_back(line["accepted"]);
            }
        }
        return accepted;
    }
    std::vector<std::string> Attacking() const {
        std::vector<std::string> names;
        for (const auto& line : run.Lines("Enemy")) {
            if (line["event"] == "OnTookFightPosition") {
                names.push_back(line["name"]);
            }
        }
        return names;
    }
    void Arrow() { static_cast<IDamagable&>(*Object("Body").GetComponent<Helicopter>()).GetDamage(1, true); }
    int Explosions() const { return static_cast<int>(run.Lines("Explose").size()); }

    game::test::TracedEngine run;
    engine::PhysicsWorld physics{run.engine};
    engine::RenderSystem render{run.engine};
    engine::Scene templates{run.engine, "templates", "", engine::Scene::State::Templates};
    std::shared_ptr<engine::Material> paint = std::make_shared<engine::Material>();
    BossHelicopter* boss = nullptr;
};

// Climb, the left gunner's side, the right gunner's, forward: only then do arrows count, three
// of them, 0.5 s apart at least; the third drops it and it explodes once at the set height, under
// the boss object rather than where the body is.
TEST_F(BossHelicopterTest, ItsPhasesComeInOrderAndThreeHitsBringItDown) {
    Build();
    const engine::Ref<BossHelicopter> ref(boss);
    boss->StartAggro();
    EXPECT_TRUE(Object("Body/Rotor").GetComponent<HelicopterBlades>()->IsTurning());
    EXPECT_TRUE(Object("Body/Rotor/Wash").ActiveSelf());
    Seconds(2.2f);
    const glm::vec3 hover = Object("Fly").GetTransform().Position();
    EXPECT_LT(glm::distance(boss->Body()->Position(), hover), 1.1f);  // arrived and wiggling
    const float below = boss->TargetPosition().y - hover.y;
    EXPECT_TRUE(below <= -0.3f + 0.11f && below >= -1.0f - 0.11f) << below;  // the first wiggle goes down
    Seconds(1.5f);
    EXPECT_THAT(Attacking(), ElementsAre("Left"));
    // The nose points along the remembered right: the left side faces the hero.
    EXPECT_GT(glm::dot(boss->Body()->Forward(), boss->RightPosition()), 0.99f);

    Arrow();  // the boss is closed to damage
    // Exactly on its side, as a turn's last step can leave it: the way back is a half turn.
    boss->Body()->SetRotation(engine::rotation::LookRotation(boss->RightPosition()));
    boss->LeftPassanger()->Dead();
    EXPECT_EQ(boss->LeftPassanger()->GetTransform().Parent(), nullptr);
    Seconds(0.8f);
    EXPECT_GT(boss->Body()->Up().y, 0.99f);  // the half turn to the other side keeps it level
    Seconds(2.2f);
    EXPECT_THAT(Attacking(), ElementsAre("Left", "Right"));
    EXPECT_GT(glm::dot(boss->Body()->Forward(), boss->LeftPosition()), 0.99f);
    Arrow();
    boss->RightPassanger()->Dead();
    Seconds(0.5f);
    EXPECT_FALSE(boss->CanGetDamage());  // still turning
    Arrow();
    Seconds(1.0f);
    ASSERT_TRUE(boss->CanGetDamage());
    EXPECT_GT(glm::dot(boss->Body()->Forward(), boss->ForwardPosition()), 0.99f);
    EXPECT_THAT(Phases(), ElementsAre("climb", "left gunner", "right gunner", "vulnerable"));
    Seconds(1.0f);
    EXPECT_EQ(run.Lines("HelicopterShoot").size(), 1u);  // its gun opens after the first pause

    Arrow();
    Seconds(0.2f);
    Arrow();  // immune
    EXPECT_FALSE(Object("Body/Normal").ActiveSelf());
    EXPECT_TRUE(Object("Body/Damaged").ActiveSelf());
    Seconds(0.4f);
    Arrow();
    EXPECT_FALSE(Object("Body/Smoke").ActiveSelf());
    Seconds(0.35f);
    EXPECT_TRUE(Object("Body/Smoke").ActiveSelf());
    Seconds(0.3f);
    boss->Freeze(3.0f, true);  // ice counts as one plain hit
    EXPECT_EQ(Phases().back(), "falling");
    EXPECT_FALSE(Object("Body/Gun").GetComponent<HelicopterShoot>()->IsLooping());
    EXPECT_THAT(Accepted(), ElementsAre(false, false, false, true, false, true, true));
    ASSERT_EQ(Explosions(), 0);
    for (int frame = 0; frame < 180 && Explosions() == 0; ++frame) {
        run.engine.Tick();
    }
    ASSERT_EQ(Explosions(), 1);
    EXPECT_TRUE(ref->Explosed());
    EXPECT_FALSE(ref->GetGameObject().ActiveSelf());
    const Explose* explosion = run.engine.Scenes().FindFirstObjectOfType<Explose>();
    ASSERT_NE(explosion, nullptr);
    const glm::vec3 at = explosion->GetTransform().Position();
    EXPECT_NEAR(at.x, 0.0f, 1e-4f);
    EXPECT_NEAR(at.y, 3.0f, 1e-4f);
    EXPECT_NEAR(at.z, 20.0f, 1e-4f);
    ref->Dead();  // reached again: no second explosion
    Seconds(2.0f);
    EXPECT_EQ(Explosions(), 1);
    EXPECT_EQ(run.Lines("Aggressor").size(), 3u);  // two gunners and the boss, each once
}

// If the right gunner dies first the boss faces forward and opens at once; the left gunner's
// later death turns it to the right gunner's side, and it stays open.
TEST_F(BossHelicopterTest, TheRightGunnerDyingFirstOpensItAtOnce) {
    Build();
    boss->StartAggro();
    Seconds(3.5f);
    boss->RightPassanger()->Dead();
    Seconds(1.0f);
    EXPECT_TRUE(boss->CanGetDamage());
    boss->LeftPassanger()->Dead();
    Seconds(2.0f);
    EXPECT_GT(glm::dot(boss->Body()->Forward(), boss->LeftPosition()), 0.99f);
    EXPECT_TRUE(boss->CanGetDamage());
    EXPECT_THAT(Attacking(), ElementsAre("Left"));
    Arrow();
    EXPECT_EQ(boss->HitCount(), 1);
    EXPECT_THAT(Phases(), ElementsAre("climb", "left gunner", "vulnerable"));
}

// Gunners who die before the fight or during the climb have no phase: the climb's end starts the
// first phase whose gunner lives, and the boss always comes to face forward once both are dead.
TEST_F(BossHelicopterTest, GunnersDeadBeforeTheClimbEndsAreSkipped) {
    struct Case {
        const char* name;
        bool leftBefore, rightBefore, rightDuringClimb;
        std::vector<std::string> phasesAfterClimb;
    };
    const Case cases[] = {
        {"left before the fight", true, false, false, {"climb", "right gunner"}},
        {"both before the fight", true, true, false, {"climb", "vulnerable"}},
        {"right during the climb", false, false, true, {"climb", "left gunner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        engine::Trace::ClearLines();
        if (c.leftBefore) boss->LeftPassanger()->Dead();
        if (c.rightBefore) boss->RightPassanger()->Dead();
        boss->StartAggro();
        Seconds(1.0f);
        if (c.rightDuringClimb) boss->RightPassanger()->Dead();
        Seconds(3.0f);
        EXPECT_THAT(Phases(), ::testing::ElementsAreArray(c.phasesAfterClimb));
        for (Enemy* gunner : {boss->LeftPassanger(), boss->RightPassanger()}) {
            if (gunner->IsDead()) {
                EXPECT_EQ(gunner->GetTransform().Parent(), nullptr);
            }
        }
        if (!boss->LeftPassanger()->IsDead()) boss->LeftPassanger()->Dead();
        if (!boss->RightPassanger()->IsDead()) boss->RightPassanger()->Dead();
        Seconds(3.0f);
        EXPECT_TRUE(boss->CanGetDamage());
        EXPECT_GT(glm::dot(boss->Body()->Forward(), boss->ForwardPosition()), 0.99f);
    }
}

// A fall that ends on a roof above the explosion height still ends in the explosion, where the
// body lies.
TEST_F(BossHelicopterTest, AFallStoppedAboveTheHeightStillExplodes) {
    Build(true);
    boss->StartAggro();
    Seconds(3.5f);
    boss->LeftPassanger()->Dead();
    boss->RightPassanger()->Dead();
    Seconds(3.0f);
    ASSERT_TRUE(boss->CanGetDamage());
    for (int hit = 0; hit < 3; ++hit) {
        Arrow();
        Seconds(0.6f);
    }
    for (int frame = 0; frame < 60 * BossHelicopter::FALL_TIMEOUT && Explosions() == 0; ++frame) {
        run.engine.Tick();
    }
    ASSERT_EQ(Explosions(), 1);
    const Explose* explosion = run.engine.Scenes().FindFirstObjectOfType<Explose>();
    ASSERT_NE(explosion, nullptr);
    EXPECT_GT(explosion->GetTransform().Position().y, 4.5f);
    EXPECT_EQ(run.Lines("Aggressor").back()["name"], "Boss");
}

// The helicopter's gun waits its first pause, hits only after its misses in a row run out, and
// once stopped never fires again.
TEST_F(BossHelicopterTest, TheGunHitsAfterItsRunOfMissesAndStopsForGood) {
    Build();
    HelicopterShoot& gun = *Object("Body/Gun").GetComponent<HelicopterShoot>();
    std::vector<bool> hits;
    for (int shot = 0; shot < 7; ++shot) {
        gun.Shoot();
        hits.push_back(run.Lines("HelicopterShoot").back()["hit"]);
        if (hits.back()) {
            EXPECT_EQ(gun.TargetPos(), Player::Existing()->HitPoint()->Position());  // a hit aims at the hero
        }
    }
    EXPECT_THAT(hits, ElementsAre(false, false, false, false, false, true, false));

    engine::Trace::ClearLines();
    gun.StartShoot();
    Seconds(0.9f);
    EXPECT_TRUE(run.Lines("HelicopterShoot").empty());  // the first pause
    Seconds(0.2f);
    EXPECT_EQ(run.Lines("HelicopterShoot").size(), 1u);
    gun.StopShoot();
    gun.StartShoot();
    Seconds(4.0f);
    EXPECT_EQ(run.Lines("HelicopterShoot").size(), 1u);
}

}  // namespace
