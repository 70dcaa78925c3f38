/*
 * Checks how pools of copied objects grow, place, take back and drop their copies. The fixture
 * keeps a template object in a scene of its own, and tests register a pool under an integer id,
 * fill it from the template, then spawn and despawn through the manager. The template's component
 * writes each callback into a global log, which shows the order of activation, placement and
 * notification. A pool has to be added and populated before a spawn can return a copy.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/SceneObjects.h"
#include "game/pools/IPoolable.h"
#include "game/pools/PoolManager.h"
#include "tests/game/GameTestSupport.h"

namespace {

using ::testing::ElementsAre;

// Global because the pool makes the copies itself, which leaves no chance to hand them a pointer
// to the test. The fixture empties it before each test.
std::vector<std::string> g_calls;

class Spark : public engine::Component, public IPoolable {
    QUIVER_COMPONENT(Spark)

public:
    void OnSpawn() override {
        // Active state and position are recorded together, so the log proves that the copy was
        // both switched on and moved before this call.
        g_calls.push_back(std::string("spawn active=") + (GetGameObject().ActiveInHierarchy() ? "1" : "0") +
                          " x=" + std::to_string(static_cast<int>(GetTransform().Position().x)));
    }
    void OnDespawn() override {
        g_calls.push_back(std::string("despawn active=") + (GetGameObject().ActiveInHierarchy() ? "1" : "0"));
    }

protected:
    void OnEnable() override {
        g_calls.push_back("enable x=" + std::to_string(static_cast<int>(GetTransform().Position().x)));
    }
};

class PoolManagerTest : public ::testing::Test {
protected:
    PoolManagerTest() {
        g_calls.clear();
        // Adding the component in this scene logs no "enable", so the log holds only what the
        // copies do.
        templates = std::make_unique<engine::Scene>(run.engine, "templates", "", engine::Scene::State::Templates);
        spark = &templates->CreateGameObject("Spark");
        spark->AddComponent<Spark>();
        manager = PoolManager::Instance();
    }
    // The scene was built on the engine, so it is released while the engine still exists.
    ~PoolManagerTest() override { templates.reset(); }

    static constexpr int HIT = static_cast<int>(PoolType::EnemyHit);
    game::test::TracedEngine run;
    std::unique_ptr<engine::Scene> templates;
    engine::GameObject* spark = nullptr;
    PoolManager* manager = nullptr;
};

TEST_F(PoolManagerTest, EmptyPoolGrowsByFiveAtTheSpawnPosition) {
    Pool& pool = manager->AddPool(HIT, true);
    manager->Populate(HIT, *spark, 1);
    EXPECT_EQ(pool.CopyCount(), 1u);
    engine::GameObject* first = manager->Spawn(HIT, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    // The single copy is in use, so this spawn makes five more and takes one: 1 + 5 = 6 copies, of
    // which 6 - 2 = 4 are idle.
    engine::GameObject* second = manager->Spawn(HIT, {7, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(pool.CopyCount(), 6u);
    EXPECT_EQ(pool.IdleCount(), 4u);
    EXPECT_EQ(second->GetTransform().Position(), glm::vec3(7, 0, 0));
    // With no parent passed, a spawned copy leaves the pool's holder and stands at the top level.
    EXPECT_EQ(second->GetTransform().Parent(), nullptr);
    EXPECT_EQ(first->Name(), "Spark(Clone)");
}

TEST_F(PoolManagerTest, HoldersAndParents) {
    Pool& pool = manager->AddPool(HIT, true);
    // Adding an id again returns the existing pool, so callers need not check first.
    EXPECT_EQ(&manager->AddPool(HIT, true), &pool);  // no second holder
    ASSERT_NE(pool.ParentPool(), nullptr);
    EXPECT_EQ(pool.ParentPool()->GetGameObject().Name(), "Pool:EnemyHit");
    EXPECT_EQ(pool.ParentPool()->Parent()->GetGameObject().Name(), "[POOLS]");
    EXPECT_EQ(run.engine.Scenes().FindGameObject("[POOLS]")->GetTransform().ChildCount(), 1u);
    manager->Populate(HIT, *spark, 2);

    engine::GameObject& gun = engine::CreateGameObject("gun");
    gun.GetTransform().SetPosition({10, 0, 0});
    engine::GameObject* flash = manager->Spawn(HIT, {0, 1, 0}, glm::quat(1, 0, 0, 0), &gun.GetTransform());
    EXPECT_EQ(flash->GetTransform().Parent(), &gun.GetTransform());
    // With a parent, the position counts from that parent: the gun at (10, 0, 0) plus (0, 1, 0)
    // gives (10, 1, 0).
    EXPECT_EQ(flash->GetTransform().Position(), glm::vec3(10, 1, 0));
    manager->Despawn(HIT, *flash);
    EXPECT_FALSE(flash->ActiveSelf());
    EXPECT_EQ(flash->GetTransform().Parent(), pool.ParentPool());

    // A pool added with false has no holder object, so a copy given back has nowhere to return to
    // and stays under the gun, as checked below.
    Pool& loose = manager->AddPool(static_cast<int>(PoolType::GunShoot), false);
    EXPECT_EQ(loose.ParentPool(), nullptr);
    manager->Populate(static_cast<int>(PoolType::GunShoot), *spark, 1);
    engine::GameObject* shot = manager->Spawn(static_cast<int>(PoolType::GunShoot), {0, 0, 0},
                                              glm::quat(1, 0, 0, 0), &gun.GetTransform());
    manager->Despawn(static_cast<int>(PoolType::GunShoot), *shot);
    EXPECT_EQ(shot->GetTransform().Parent(), &gun.GetTransform());
    // An id without a pool type name is labelled by its number.
    EXPECT_EQ(manager->AddPool(42, true).ParentPool()->GetGameObject().Name(), "Pool:42");
}

TEST_F(PoolManagerTest, PoolableHearsOfSpawnAfterPlacementAndOfDespawnAfterDeactivation) {
    manager->AddPool(HIT, true);
    manager->Populate(HIT, *spark, 1);
    engine::GameObject* copy = manager->Spawn(HIT, {3, 0, 0}, glm::quat(1, 0, 0, 0));
    manager->Despawn(HIT, *copy);
    // The copy woke once when it was made (then parked). At the spawn, activation comes before
    // the move: OnEnable still sees the copy where it was parked.
    EXPECT_THAT(g_calls, ElementsAre("enable x=0", "enable x=0", "spawn active=1 x=3", "despawn active=0"));
    // The only copy is idle again, so the typed spawn must return the component on that same
    // object.
    EXPECT_EQ(manager->Spawn<Spark>(HIT, {0, 0, 0}, glm::quat(1, 0, 0, 0)), copy->GetComponent<Spark>());
    // The pool is empty once more and has to grow before it can answer this call.
    EXPECT_EQ(manager->Spawn<engine::Transform>(HIT, {0, 0, 0}, glm::quat(1, 0, 0, 0)) != nullptr, true);
}

TEST_F(PoolManagerTest, ClearPoolDestroysCopiesInUseAndForgetsTheId) {
    manager->AddPool(HIT, true);
    manager->Populate(HIT, *spark, 2);
    // A Ref turns empty when its object is destroyed; a raw pointer could not show that.
    engine::Ref<engine::GameObject> inUse(manager->Spawn(HIT, {0, 0, 0}, glm::quat(1, 0, 0, 0)));
    manager->ClearPool(HIT);
    run.engine.Tick();
    EXPECT_FALSE(inUse);
    EXPECT_EQ(manager->PoolList().count(HIT), 0u);
    // Spawning from a forgotten id yields null and does not create a pool.
    EXPECT_EQ(manager->Spawn(HIT, {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    // The holder object outlives the pool that used it.
    EXPECT_NE(run.engine.Scenes().FindGameObject("Pool:EnemyHit"), nullptr);
}

// The copy given back last is the one handed out next: it is the likeliest to be warm.
TEST_F(PoolManagerTest, IdleCopiesAreHandedOutLastInFirstOut) {
    manager->AddPool(HIT, true);
    manager->Populate(HIT, *spark, 3);
    engine::GameObject* first = manager->Spawn(HIT, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    engine::GameObject* second = manager->Spawn(HIT, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // A third copy lies idle throughout. The two returned later go on top of it, so it must not be
    // handed out in the checks below.
    manager->Despawn(HIT, *first);
    manager->Despawn(HIT, *second);
    EXPECT_EQ(manager->Spawn(HIT, {0, 0, 0}, glm::quat(1, 0, 0, 0)), second);
    EXPECT_EQ(manager->Spawn(HIT, {0, 0, 0}, glm::quat(1, 0, 0, 0)), first);
}

TEST_F(PoolManagerTest, SpawnsAreTraced) {
    manager->AddPool(HIT, true);
    manager->Populate(HIT, *spark, 1);
    engine::GameObject* copy = manager->Spawn(HIT, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    manager->Despawn(HIT, *copy);
    const auto lines = run.Lines("PoolManager");
    // Adding and filling the pool leave no trace lines; only the spawn and the despawn do.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "Spawn");
    EXPECT_EQ(lines[0]["pool"], "EnemyHit");
    EXPECT_EQ(lines[1]["event"], "Despawn");
}

}  // namespace
