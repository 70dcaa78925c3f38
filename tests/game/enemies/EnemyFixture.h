/*
 * Builds a small level in code for enemy tests, and gives them ways to reach its soldiers and to
 * count what happened. Build comes first in a test: it makes the effect and projectile templates,
 * registers and loads the scene, gathers the soldiers and starts the fight; the accessors have
 * nothing to return before that. Tests then step frames and look either at live objects or at the
 * trace, which also keeps events whose objects are gone. The trace lines and the list of lost
 * parts are static, so Build empties both before it makes a new level.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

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
#include "game/core/GameLoop.h"
#include "game/effects/EnemyPartFxPool.h"
#include "game/effects/FxPresenter.h"
#include "game/enemies/Armor.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAnimationCallback.h"
#include "game/enemies/EnemyArmor.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyPart.h"
#include "game/enemies/EnemyShoot.h"
#include "game/enemies/Ragdoll.h"
#include "game/enemies/Weapon.h"
#include "game/player/Player.h"
#include "game/pools/PoolPresenter.h"
#include "game/waves/StartWave.h"
#include "game/waves/WaveController.h"
#include "tests/game/GameTestSupport.h"

namespace game::test {

// How one soldier of the fixture is made.
struct SoldierSetup {
    BulletType weapon = BulletType::Bullet;
    // An index into the soldier's weapon list. BuildSoldier puts a single gun there, so 0 is the
    // one index that names a weapon.
    int usedWeaponIndex = 0;
    ArmorSetType armor = ArmorSetType::WithoutArmor;
    // Given alike to the helmet, the vest and the pads.
    int armorHealth = 1;
};

// A level with the hero 10 m ahead of a wave of soldiers built in code: each soldier has its six
// parts (a visual and a box collider each, placed apart so a burst's position tells which part it
// was), a gun in the right hand, a ragdoll of three limb bodies on its model, flames, a helmet
// and a two-piece light set. The effects and projectile pools are ready, and a start wave has
// completed, so the fighting wave is current.
class EnemyFixture : public ::testing::Test {
public:
    // The order carries meaning in BuildSoldier: the index sets a part's place along X, and the
    // first three parts get the ragdoll's rigid bodies. The names serve as object names in paths
    // and, with the first letter lowered, as the names of EnemyBody's fields, so a rename must fit
    // all of these.
    static constexpr const char* PART_NAMES[6] = {"LeftLeg", "RightLeg", "LeftHand", "RightHand", "Body", "Head"};

    // With `inChain` false the soldiers' wave stands outside the wave controller, whose only wave
    // left to fight is another one, not yet started: as for a shot after the soldiers' wave was
    // cleared.
    void Build(std::vector<SoldierSetup> soldiers, int maxMissCount = 6, bool inChain = true) {
        // The list outlives the fixture object, so names from an earlier test or an earlier Build
        // would otherwise mix with the new ones.
        LostParts().clear();
        engine::Trace::ClearLines();
        // The scene builder below reads _burst, _flash, _bullet and _arrow, so the templates have
        // to exist before the scene is loaded. A further Build makes new ones and points these
        // members at them.
        Templates();
        // The arguments are captured by value, so the registered builder does not depend on when
        // the engine runs it; `this` gives it the templates and materials.
        run.engine.Scenes().RegisterScene("level", [this, soldiers, maxMissCount, inChain](engine::Scene& scene,
                                                                                             std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            BuildHero(scene);
            FxPresenter& effects = scene.CreateGameObject("Effects").AddComponent<FxPresenter>();
            Set(effects, "enemyBodyPartFx", FxPoolData{_burst, 6});
            Set(effects, "gunShootFx", FxPoolData{_flash, 1});
            PoolPresenter& pools = scene.CreateGameObject("Pools").AddComponent<PoolPresenter>();
            Set(pools, "enemyBullet", engine::Ref<Bullet>(_bullet));
            Set(pools, "enemyArrow", engine::Ref<Bullet>(_arrow));
            engine::GameObject& controller = scene.CreateGameObject("Waves");
            controller.AddComponent<WaveController>();
            // Created before the soldiers' wave, so it is the controller's first child and stands
            // ahead of that wave in the chain.
            Set(scene.CreateGameObject("Start", &controller.GetTransform()).AddComponent<StartWave>(), "_immediatelyStart",
                true);
            engine::GameObject& wave = scene.CreateGameObject("Wave", inChain ? &controller.GetTransform() : nullptr);
            Set(wave.AddComponent<AggressorWave>(), "_maxMissCount", maxMissCount);
            if (!inChain) {
                scene.CreateGameObject("Next", &controller.GetTransform()).AddComponent<AggressorWave>();
            }
            for (size_t i = 0; i < soldiers.size(); ++i) {
                // Soldiers stand 2 m apart along X, the third at x = 4. A soldier's parts reach
                // from x = -0.1 to 1.6, so neighbours do not overlap.
                BuildSoldier(scene, wave.GetTransform(), "Soldier" + std::to_string(i + 1), soldiers[i],
                             glm::vec3(2.0f * static_cast<float>(i), 0, 0));
            }
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        // The lookups below need the loaded scene, so one frame runs before them.
        run.engine.Tick();
        _wave = run.engine.Scenes().FindGameObject(inChain ? "Waves/Wave" : "Wave")->GetComponent<AggressorWave>();
        _soldiers.clear();
        // The soldiers are gathered while all are alive, because a dead one leaves the wave's list
        // and could not be found there later. The cast holds because BuildSoldier puts Enemy
        // components, and no other aggressors, under this wave.
        for (const auto& aggressor : FightingWave().Agresses()) {
            _soldiers.emplace_back(static_cast<Enemy*>(aggressor.Get()));
        }
        WaveController::Instance()->GetCurrentWave()->ActiveWave();  // the start wave completes
        // Outside the chain the soldiers' wave is left without this call, so the hero has not
        // arrived at it.
        if (inChain) {
            FightingWave().ActiveWave();  // the hero has arrived
        }
        run.engine.Tick();
    }

    // Soldiers count from 1; they are found also once switched off.
    Enemy& Soldier(int index = 1) { return *_soldiers.at(static_cast<size_t>(index - 1)).Get(); }
    EnemyBody& Body(int index = 1) { return *Soldier(index).EnemyBodyComp(); }
    EnemyShoot& Shoot(int index = 1) { return *Soldier(index).GetComponent<EnemyShoot>(); }
    // An object below a soldier by its path ("Model/Head"), active or not.
    engine::GameObject& Object(int soldier, const std::string& path) {
        engine::Transform* at = &Soldier(soldier).GetTransform();
        size_t start = 0;
        // Takes one name per turn. For "Model/Head" the first turn finds the slash at 5, looks for
        // "Model" and sets start to 6; the second finds no slash, so `min` cuts npos down to the
        // length 10, and the name is "Head". Start is then 11, past the length, and the loop ends.
        while (at != nullptr && start <= path.size()) {
            const size_t end = std::min(path.find('/', start), path.size());
            const std::string name = path.substr(start, end - start);
            engine::Transform* next = nullptr;
            // Among children of the same name the first one wins.
            for (size_t i = 0; i < at->ChildCount() && next == nullptr; ++i) {
                if (at->GetChild(i).GetGameObject().Name() == name) {
                    next = &at->GetChild(i);
                }
            }
            // A name that is not found leaves null here, which ends the walk early.
            at = next;
            start = end + 1;
        }
        EXPECT_NE(at, nullptr) << path;
        return at->GetGameObject();
    }
    EnemyPart& PartOf(const std::string& part, int soldier = 1) {
        // The EnemyPart sits on the collider object below the visual, not on the visual that
        // carries the part's name.
        return *Object(soldier, "Model/" + part + "/Collider").GetComponent<EnemyPart>();
    }
    // Follows the path on which the gun was built. A dropped gun has no parent and is no longer
    // found there, so a test must take its reference before the hit that drops it.
    Weapon& Gun(int soldier = 1) { return *Object(soldier, "Model/RightHand/Collider/Gun").GetComponent<Weapon>(); }
    AggressorWave& FightingWave() { return *_wave.Get(); }

    // Body-part bursts handed out so far.
    int BurstCount() const {
        // Counts spawns in the trace, so bursts that have ended or gone back to the pool still
        // count, unlike in PlayingBursts.
        int count = 0;
        for (const auto& line : run.Lines("PoolManager")) {
            count += line["event"] == "Spawn" && line["pool"] == "EnemyBodyPart";
        }
        return count;
    }
    // The bursts playing now, at the scene root where they were spawned.
    std::vector<engine::ParticleSystem*> PlayingBursts() {
        std::vector<engine::ParticleSystem*> found;
        engine::Scene& scene = run.engine.Scenes().ActiveScene();
        for (size_t i = 0; i < scene.RootCount(); ++i) {
            engine::GameObject& root = scene.GetRoot(i);
            // Bursts resting in the pool are left out by the active check, and other effects, such
            // as the muzzle flash with its plain FxPool, by the component.
            if (root.ActiveSelf() && root.GetComponent<EnemyPartFxPool>() != nullptr) {
                found.push_back(root.GetComponent<engine::ParticleSystem>());
            }
        }
        return found;
    }
    int Count(const std::string& source, const std::string& event) const {
        int count = 0;
        for (const auto& line : run.Lines(source)) {
            // The comparison adds 1 for a match and 0 otherwise.
            count += line["event"] == event;
        }
        return count;
    }
    void Frames(int frames) {
        // Zero or a negative count steps nothing.
        for (; frames > 0; --frames) {
            run.engine.Tick();
        }
    }

    // Has to stay the first member: the systems and the template scene below are built on its
    // engine, and members are destroyed in reverse order, so the engine goes last.
    TracedEngine run;
    engine::PhysicsWorld physics{run.engine};
    engine::RenderSystem render{run.engine};
    // The templates are kept in a scene of their own, apart from "level", which Build may load
    // several times in one test.
    engine::Scene templates{run.engine, "templates", "", engine::Scene::State::Templates};
    // Two separate objects, so that comparing pointers tells a frozen part or burst from a plain
    // one.
    std::shared_ptr<engine::Material> skin = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> ice = std::make_shared<engine::Material>();
    // The parts whose visuals were switched off, in order (a part is switched off as it bursts).
    static std::vector<std::string>& LostParts() {
        // Held in a static function because PartWitness, which fills the list, is a component
        // without a link to the fixture.
        static std::vector<std::string> parts;
        return parts;
    }

private:
    void Templates() {
        engine::GameObject& burst = templates.CreateGameObject("Burst");
        _burst = &burst.AddComponent<engine::ParticleSystem>();
        // 0.2 s is 12 frames, so a test that looks for playing bursts should do so soon after the
        // hit.
        Set(*_burst, "duration", 0.2f);
        Set(*_burst, "emissionRate", 0.0f);
        burst.AddComponent<engine::ParticleSystemRenderer>();
        // BurstCount recognizes a burst by this pool's name in the trace, so the two must agree.
        Set(burst.AddComponent<EnemyPartFxPool>(), "poolType", PoolType::EnemyBodyPart);
        engine::GameObject& flash = templates.CreateGameObject("Flash");
        _flash = &flash.AddComponent<engine::ParticleSystem>();
        Set(*_flash, "duration", 0.1f);
        Set(flash.AddComponent<FxPool>(), "poolType", PoolType::GunShoot);
        _bullet = &Projectile("Bullet", BulletType::Bullet);
        _arrow = &Projectile("Arrow", BulletType::Arrow);
        skin->SetName("Skin");
        ice->SetName("Ice");
    }

    Bullet& Projectile(const char* name, BulletType type) {
        engine::GameObject& object = templates.CreateGameObject(name);
        engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>();
        // Without gravity a shot keeps to its straight line, and a test can tell from the speed
        // alone when it arrives.
        body.SetUseGravity(false);
        Bullet& bullet = object.AddComponent<Bullet>();
        Set(bullet, "_bulletType", type);
        // In metres a second: half a metre a frame, or about 20 frames for the 10 m to the hero.
        Set(bullet, "_speed", 30.0f);
        return bullet;
    }

    void BuildHero(engine::Scene& scene) {
        engine::GameObject& hero = scene.CreateGameObject("Hero");
        hero.GetTransform().SetPosition({0, 0, 10});
        Player& player = hero.AddComponent<Player>();
        engine::GameObject& hit = scene.CreateGameObject("HitPoint", &hero.GetTransform());
        // The offset is local to the hero, so in the world the hit point is (0, 1.5, 10) and the
        // miss point below (3, 1.5, 10). BulletTest aims at these same coordinates, so moving the
        // hero means changing them there too.
        hit.GetTransform().SetLocalPosition({0, 1.5f, 0});
        engine::GameObject& miss = scene.CreateGameObject("MissPoint", &hero.GetTransform());
        miss.GetTransform().SetLocalPosition({3, 1.5f, 0});
        Set(player, "_hitPoint", engine::Ref<engine::Transform>(&hit.GetTransform()));
        // With a single miss point, every miss has the same target and a run can be repeated.
        Set(player, "_missPoints", std::vector<engine::Ref<engine::Transform>>{&miss.GetTransform()});
    }

    // Makes the root with the soldier's logic, a model below it with parts, gun and armor, and
    // then joins them by setting fields by name. A field's name here must match the one in the
    // game class. Each object is created before the reference that points at it.
    void BuildSoldier(engine::Scene& scene, engine::Transform& wave, const std::string& name, const SoldierSetup& setup,
                      const glm::vec3& position) {
        engine::GameObject& root = scene.CreateGameObject(name, &wave);
        root.GetTransform().SetPosition(position);
        EnemyArmor& armor = root.AddComponent<EnemyArmor>();
        Enemy& enemy = root.AddComponent<Enemy>();
        EnemyBody& body = root.AddComponent<EnemyBody>();
        EnemyShoot& shoot = root.AddComponent<EnemyShoot>();

        engine::GameObject& model = scene.CreateGameObject("Model", &root.GetTransform());
        engine::Animator& animator = model.AddComponent<engine::Animator>();
        animator.SetController(Controller());
        Ragdoll& ragdoll = model.AddComponent<Ragdoll>();
        EnemyAnimationCallback& callback = model.AddComponent<EnemyAnimationCallback>();
        // Two fields share this name: in Enemy it is the model's transform, which turns while the
        // root stays as it is; in EnemyPart, further down, it is the EnemyBody component that
        // takes the hits.
        Set(enemy, "_enemyBody", engine::Ref<engine::Transform>(&model.GetTransform()));
        Set(enemy, "_animator", engine::Ref<engine::Animator>(&animator));
        Set(enemy, "_enemyAnimationCallback", engine::Ref<EnemyAnimationCallback>(&callback));

        engine::Rigidbody* checker = nullptr;
        for (int i = 0; i < 6; ++i) {
            const char* partName = PART_NAMES[i];
            engine::GameObject& visual = scene.CreateGameObject(partName, &model.GetTransform());
            // Parts stand in a row, from LeftLeg at x = 0 to Head at 1.5. With boxes 0.2 wide, a
            // gap of 0.1 stays between neighbours, so a shot or a burst position belongs to one
            // part.
            visual.GetTransform().SetLocalPosition({0.3f * static_cast<float>(i), 1.0f, 0});
            // All parts start in the skin material, so finding ice on one later proves that the
            // freeze changed it.
            visual.AddComponent<engine::SkinnedMeshRenderer>().SetSharedMaterial(skin);
            // Must sit on the visual: it records the name of its own object, and on the collider
            // each entry would read "Collider".
            visual.AddComponent<PartWitness>();
            engine::GameObject& collider = scene.CreateGameObject("Collider", &visual.GetTransform());
            collider.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
            EnemyPart& part = collider.AddComponent<EnemyPart>();
            Set(part, "_partType", static_cast<EnemyPartType>(PartTypeOf(partName)));
            Set(part, "_enemyBody", engine::Ref<EnemyBody>(&body));
            // The field name comes from the part's name, "LeftHand" giving "_leftHand". The
            // temporary string lives to the end of the full expression, so the pointer from c_str
            // stays valid during the call.
            Set(body, (std::string("_") + Lower(partName)).c_str(),
                BodyPart{&visual, {engine::Ref<Part>(static_cast<Part*>(&part))}});
            if (i < 3) {  // the ragdoll's limbs: left leg, right leg, left hand
                engine::Rigidbody& limb = visual.AddComponent<engine::Rigidbody>();
                // Keeps the first limb, the left leg, which becomes the body used to check the
                // fall.
                checker = checker != nullptr ? checker : &limb;
            }
            if (std::string(partName) == "RightHand") {
                engine::GameObject& gun = scene.CreateGameObject("Gun", &collider.GetTransform());
                // Kinematic, so the gun stays with the hand until a drop releases it.
                gun.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
                Weapon& weapon = gun.AddComponent<Weapon>();
                engine::GameObject& muzzle = scene.CreateGameObject("Muzzle", &gun.GetTransform());
                muzzle.GetTransform().SetLocalPosition({0, 0, 0.5f});
                Set(shoot, "_weapons",
                    engine::PoolVector<EnemyWeaponData>{{&weapon, setup.weapon, &muzzle.GetTransform()}});
            }
        }
        Set(shoot, "_usedWeaponIndex", setup.usedWeaponIndex);
        Set(body, "_ragdoll", engine::Ref<Ragdoll>(&ragdoll));
        Set(body, "checkerFall", engine::Ref<engine::Rigidbody>(checker));
        Set(body, "_freezeMaterial", ice);
        engine::GameObject& fire = scene.CreateGameObject("Fire", &root.GetTransform());
        // Starts switched off, so an active "Fire" in a test shows that a burn lit it.
        fire.SetActive(false);
        Set(body, "_fire", engine::Ref<engine::GameObject>(&fire));

        engine::GameObject& helmet = Piece(scene, model.GetTransform(), "Helmet", setup.armorHealth);
        engine::GameObject& vest = Piece(scene, model.GetTransform(), "Vest", setup.armorHealth);
        engine::GameObject& pads = Piece(scene, model.GetTransform(), "Pads", setup.armorHealth);
        Set(armor, "_armorSetType", setup.armor);
        Set(armor, "_helmet", engine::Ref<engine::GameObject>(&helmet));
        // The vest belongs to both sets as one and the same object; the pads are worn with the
        // full set alone.
        Set(armor, "_lightSet", engine::PoolVector<engine::Ref<engine::GameObject>>{&vest});
        Set(armor, "_fullArmor", engine::PoolVector<engine::Ref<engine::GameObject>>{&vest, &pads});
    }

    static engine::GameObject& Piece(engine::Scene& scene, engine::Transform& parent, const char* name, int health) {
        engine::GameObject& piece = scene.CreateGameObject(name, &parent);
        // All pieces share this place above the row of parts. Their boxes span 1.65 to 1.95 in
        // height and the parts' boxes 0.9 to 1.1, so they do not touch.
        piece.GetTransform().SetLocalPosition({0, 1.8f, 0});
        piece.AddComponent<engine::BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
        engine::Rigidbody& body = piece.AddComponent<engine::Rigidbody>();
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        Set(piece.AddComponent<Armor>(), "_health", health);
        // Pieces start switched off, so what a soldier wears depends on the armor set and not on
        // what was built.
        piece.SetActive(false);
        return piece;
    }

    static std::shared_ptr<engine::AnimatorController> Controller() {
        auto controller = std::make_shared<engine::AnimatorController>("Soldier");
        controller->AddInteger("Movement");
        // The game code and the tests use these parameters by name. Idle is the sole state and has
        // no transitions, so the controller leads nowhere when a trigger is set.
        for (const char* trigger : {"Threat", "Fired", "Shoot", "ShootOther"}) {
            controller->AddTrigger(trigger);
        }
        const int layer = controller->AddLayer("Base");
        controller->AddState(layer, "Idle", nullptr);
        controller->SetDefaultState(layer, "Idle");
        return controller;
    }

    // The numbers are cast to EnemyPartType and have to follow that enum, not PART_NAMES, where
    // LeftLeg has index 0 but here gives 4. A name not listed falls through to 5, the value meant
    // for RightLeg, so a misspelt part would pass unnoticed.
    static int PartTypeOf(const std::string& name) {
        if (name == "Body") return 0;
        if (name == "Head") return 1;
        if (name == "LeftHand") return 2;
        if (name == "RightHand") return 3;
        if (name == "LeftLeg") return 4;
        return 5;
    }
    static std::string Lower(std::string name) {
        // Works for a name that starts with a capital ASCII letter; an empty one has no first
        // letter to change.
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
        return name;
    }

    // Notes a part's name at the moment its visual is switched off, which gives tests the order
    // within a single call, where no frame passes between the parts.
    class PartWitness : public engine::Component {
        QUIVER_COMPONENT(PartWitness)

    protected:
        void OnDisable() override { LostParts().push_back(Name()); }
    };

    // In the order of the wave's list, with Soldier(1) at position 0.
    std::vector<engine::Ref<Enemy>> _soldiers;
    engine::Ref<AggressorWave> _wave;
    // These four point into the template scene, which owns the objects. They are null until
    // Templates has run.
    engine::ParticleSystem* _burst = nullptr;
    engine::ParticleSystem* _flash = nullptr;
    Bullet* _bullet = nullptr;
    Bullet* _arrow = nullptr;
};

}  // namespace game::test
