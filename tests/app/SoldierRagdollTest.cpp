#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "app/GameSession.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Rotation.h"
#include "engine/core/MeshData.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/Ragdoll.h"
#include "game/enemies/Weapon.h"
#include "tests/engine/HeapCount.h"
#include "tests/engine/TempFolder.h"

namespace {

const std::filesystem::path SHIPPED = std::filesystem::path(QUIVER_SOURCE_DIR) / "content";
const std::filesystem::path SCENARIOS = std::filesystem::path(QUIVER_TEST_DIR) / "content/scenarios";

// The shipped soldier template in a test scene: the game on the shipped content, headless, with
// scene files read from the scenario folder.
class SoldierRagdollTest : public ::testing::Test {
protected:
    SoldierRagdollTest() { engine::Log::SetQuiet(true); }
    ~SoldierRagdollTest() override {
        session.reset();
        engine::Log::SetQuiet(false);
    }

    void Load(const std::string& scene) {
        quiver::GameSession::Options options;
        options.contentDir = SHIPPED;
        options.storeFile = store.File("store.db");
        options.seed = 1;
        session = std::make_unique<quiver::GameSession>(options);
        engine::ContentErrors errors;
        ASSERT_TRUE(session->Install(errors)) << errors.Format();
        session->Engine().Scenes().SetSceneLoader([this](engine::Scene& into, const std::string& path, std::string& error) {
            std::ifstream file(SCENARIOS / path);
            std::stringstream text;
            text << file.rdbuf();
            engine::ContentErrors problems;
            const bool loaded = session->Content().LoadSceneText(into, path, text.str(), problems);
            error = problems.Format();
            return loaded && problems.Count() == 0;
        });
        ASSERT_TRUE(session->Engine().Scenes().LoadScene(scene));
        Tick(2);
        ASSERT_NE(session->Engine().Scenes().FindGameObject("Rifleman"), nullptr) << "the scene loaded";
    }
    void Tick(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            session->Engine().Tick();
        }
    }
    Ragdoll& RagdollOf(const std::string& soldier) {
        engine::GameObject* model = session->Engine().Scenes().FindGameObject(soldier + "/Body/Model");
        EXPECT_NE(model, nullptr) << soldier;
        return *model->GetComponent<Ragdoll>();
    }
    // The lowest world point of every active collider below the object.
    static float Lowest(engine::GameObject& object) {
        std::vector<engine::Collider*> colliders;
        object.GetComponentsInChildren(colliders);
        float lowest = 1e9f;
        for (const engine::Collider* collider : colliders) {
            engine::MeshData triangles;
            collider->GetWorldTriangles(triangles);
            for (const glm::vec3& point : triangles.positions) {
                lowest = std::min(lowest, point.y);
            }
        }
        return lowest;
    }

    engine::test::TempFolder store;
    std::unique_ptr<quiver::GameSession> session;
};

// Switched on with nothing else happening, each soldier's ragdoll drops like a body and lies
// still within about three seconds: whole, armoured, caught mid-shot, without a leg and without
// the head. Every joint holds its two limbs together (nothing flies apart), no collider sinks into
// the ground, and from three seconds on every body, armour and weapons included, stays still.
TEST_F(SoldierRagdollTest, ASoldierSwitchedToARagdollFallsAndLiesStillOnTheGround) {
    Load("ragdoll/SoldierFall.json");
    const std::vector<std::string> soldiers{"Rifleman", "Armoured", "Bowman", "Legless", "Headless"};
    engine::SceneManager& scenes = session->Engine().Scenes();
    scenes.FindGameObject("Bowman/Body/Model")->GetComponent<engine::Animator>()->SetTrigger("Shoot");
    Tick(10);  // his arm is up, his bow at the hero
    scenes.FindGameObject("Legless/Body/Model/Pelvis/ThighL")->SetActive(false);
    scenes.FindGameObject("Headless/Body/Model/Pelvis/Spine/Chest/Head")->SetActive(false);

    struct Held {
        engine::Joint* joint;
        glm::vec3 onConnected;  // where the anchor sits in the connected body's space
    };
    std::vector<Held> joints;
    std::vector<glm::vec3> starts;
    for (const std::string& soldier : soldiers) {
        Ragdoll& ragdoll = RagdollOf(soldier);
        EXPECT_GE(ragdoll.RbParts().size(), 12u) << soldier << ": twelve bones, and the gear they carry";
        std::vector<engine::Joint*> found;
        ragdoll.GetGameObject().GetComponentsInChildren(found);
        for (engine::Joint* joint : found) {
            const glm::vec3 anchor = joint->GetTransform().TransformPoint(joint->Anchor());
            joints.push_back({joint, joint->ConnectedBody()->GetTransform().InverseTransformPoint(anchor)});
        }
        starts.push_back(scenes.FindGameObject(soldier)->GetTransform().Position());
        ragdoll.TurnOnRagdoll();
    }
    EXPECT_EQ(joints.size(), 11u * 3 + 9 + 10) << "every bone but the pelvis hangs on its parent";

    Tick(180);
    std::vector<float> fastest(soldiers.size(), 0.0f);
    std::vector<float> fastestTurn(soldiers.size(), 0.0f);
    for (int frame = 0; frame < 30; ++frame) {  // from 3 s to 3.5 s
        Tick(1);
        for (size_t index = 0; index < soldiers.size(); ++index) {
            for (const auto& part : RagdollOf(soldiers[index]).RbParts()) {
                fastest[index] = std::max(fastest[index], glm::length(part->Velocity()));
                fastestTurn[index] = std::max(fastestTurn[index], glm::length(part->AngularVelocity()));
            }
        }
    }
    for (size_t index = 0; index < soldiers.size(); ++index) {
        const std::string& soldier = soldiers[index];
        Ragdoll& ragdoll = RagdollOf(soldier);
        EXPECT_LT(fastest[index], 0.25f) << soldier << " still moves";
        EXPECT_LT(fastestTurn[index], 1.0f) << soldier << " still turns";
        const engine::GameObject& pelvis = *scenes.FindGameObject(soldier + "/Body/Model/Pelvis");
        EXPECT_LT(pelvis.GetTransform().Position().y, 0.35f) << soldier << " fell down";
        EXPECT_GT(Lowest(ragdoll.GetGameObject()), -0.04f) << soldier << " lies on the ground, not in it";
        for (const auto& part : ragdoll.RbParts()) {
            const glm::vec3 offset = part->Position() - starts[index];
            EXPECT_LT(glm::length(glm::vec2(offset.x, offset.z)), 2.2f) << soldier << ": " << part->Name() << " flew off";
        }
    }
    for (const Held& held : joints) {
        if (!held.joint->GetGameObject().ActiveInHierarchy()) {
            continue;  // the lost leg and head
        }
        const glm::vec3 onOwn = held.joint->GetTransform().TransformPoint(held.joint->Anchor());
        const glm::vec3 onConnected = held.joint->ConnectedBody()->GetTransform().TransformPoint(held.onConnected);
        EXPECT_LT(glm::length(onOwn - onConnected), 0.05f) << held.joint->Name() << " came apart";
    }
}

// A wave replaces its dead soldiers with fresh copies of the template in play: once copies have
// come and gone, the next takes the storage they left (its components and their lists, its
// bodies and joints, its subscriptions, its ragdoll) and no heap memory at all, through the shot
// that drops it, the fall, the burst and its destruction with the gun it dropped.
TEST_F(SoldierRagdollTest, ASoldierCopiedShotAndDestroyedAfterWarmOnesTakesNoHeapMemory) {
    if (!engine::ObjectPool::Reuses()) {
        GTEST_SKIP() << "no reuse under AddressSanitizer";
    }
    Load("ragdoll/SoldierFall.json");
    engine::ContentErrors errors;
    std::string error;
    const engine::GameObject* soldier = session->Content().Templates().Get("templates/enemies/Soldier.json", errors, error);
    ASSERT_NE(soldier, nullptr) << error << errors.Format();
    bool fell = false;
    const auto soldierComesAndGoes = [&] {
        engine::GameObject& copy = engine::Instantiate(*soldier, {0, 0, 6}, engine::rotation::IDENTITY);
        Tick(3);
        const Enemy* enemy = copy.GetComponent<Enemy>();
        const Weapon* weapon = copy.GetComponentInChildren<Weapon>(true);
        enemy->EnemyBodyComp()->LosePart(EnemyPartType::Head);
        Tick(150);
        fell = enemy->IsDead() && enemy->EnemyBodyComp()->GetRagdoll() != nullptr;
        engine::Destroy(&copy);
        if (weapon != nullptr) {
            engine::Destroy(&weapon->GetGameObject());
        }
        Tick(2);
    };
    // Three copies first: after them the pool's free lists hold as many blocks of each size as one
    // copy takes at once (its lists grow through smaller blocks on the way, and its joints reach
    // Bullet's lists in an order that varies from copy to copy).
    for (int warm = 0; warm < 3; ++warm) {
        soldierComesAndGoes();
        ASSERT_TRUE(fell) << "the shot in the head killed copy " << warm;
    }
    EXPECT_EQ(engine::test::AllocationsDuring(soldierComesAndGoes), 0);
}

}  // namespace
