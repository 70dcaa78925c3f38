/*
 * Tests how the physics world follows the engine's objects: how bodies and colliders enter and
 * leave it, how poses pass between transforms and the simulation, and how shapes are built and
 * exported as triangles. The usual pattern is to build objects with the fixture, tick, and compare
 * with values worked out at 60 steps a second. Checks made without a tick in between demand that a
 * change takes effect at once. The determinism and lifetime tests do without the fixture, because
 * they need to control when engines and worlds are created and destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>
#include <glm/geometric.hpp>

#include "engine/RegisterEngineComponents.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectPool.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavGeometryProviders.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/HeapCount.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Adds nothing; it gives these tests a suite name of their own.
class PhysicsWorldTest : public PhysicsFixture {};

TEST_F(PhysicsWorldTest, DynamicBodiesLandAndWriteTheirPoseBack) {
    Ground();
    Rigidbody& body = DynamicBox("Body", {0, 3, 0});
    // Two seconds, ample for the 2.5 m fall, which takes about 0.7 s, and for coming to rest.
    Frames(120);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body.Velocity().y, 0.0f, 0.05f);
}

// Bullet's bodies, shapes, broadphase proxies and compound children, and the objects' own lists,
// come from the object pool: bodies made after others were destroyed take the blocks they left,
// and no heap memory.
TEST_F(PhysicsWorldTest, BodiesMadeInPlayReuseTheMemoryOfDestroyedOnes) {
    if (!ObjectPool::Reuses()) {
        GTEST_SKIP() << "no reuse under AddressSanitizer";
    }
    // A probe before the real test: a block of the same size and alignment, asked for right after
    // one was freed, must be the same block.
    void* bullet = btAlignedAlloc(100, 16);
    btAlignedFree(bullet);
    // Read after the free, so that just the second allocation is counted.
    const uint64_t reusedBefore = ObjectPool::ReusedBlocks();
    void* again = btAlignedAlloc(100, 16);
    EXPECT_EQ(again, bullet);
    EXPECT_EQ(ObjectPool::ReusedBlocks(), reusedBefore + 1) << "Bullet allocates through the pool";
    btAlignedFree(again);

    Ground();
    // A falling crate with a handle, then a crate hung from it, made and destroyed in turn.
    const auto crateComesAndGoes = [this] {
        Rigidbody& crate = DynamicBox("Crate", {0, 3, 0});
        // The handle makes the crate a body with two colliders, so the memory of a compound shape
        // is covered too.
        Object("Handle", {0, 3.6f, 0}, &crate.GetTransform()).AddComponent<SphereCollider>().SetRadius(0.1f);
        Rigidbody& hung = DynamicSphere("Hung", {0, 2, 0}, 0.3f);
        hung.GetGameObject().AddComponent<CharacterJoint>().SetConnectedBody(&crate);
        Frames(3);
        // The body changes kind while it is in play and joined to another, so whatever memory that
        // takes is measured as well.
        crate.SetIsKinematic(true);
        Frames(2);
        Destroy(&crate.GetGameObject());
        Destroy(&hung.GetGameObject());
        // Ticks after the destruction let the blocks go back to the pool before the next round
        // asks for them.
        Frames(2);
    };
    // The first round warms up: the pool gets its blocks and lists grow to size. Only the second
    // is measured, and it must find all it needs there.
    crateComesAndGoes();
    EXPECT_EQ(AllocationsDuring(crateComesAndGoes), 0);
}

// Built fresh in its own engine each time: a tumbling pile.
std::vector<glm::vec3> RunPile() {
    // Local, so each run starts with a new engine and world and both are gone before the next run
    // begins. Nothing carries over but global state.
    Engine engine;
    PhysicsWorld physics(engine);
    // Left at the origin, so its top is at y = 0.5, not 0 as with the fixture's ground.
    CreateGameObject("Ground").AddComponent<BoxCollider>().SetSize({20, 1, 20});
    std::vector<Transform*> boxes;
    for (int i = 0; i < 12; ++i) {
        GameObject& box = CreateGameObject("Box");
        // Steps of 1.1 m leave a gap of 0.1 between one-metre boxes, so none overlap at the start.
        // The last box, i = 11, starts at {0.6, 13.1, 0.2} with a turn of 187 degrees. The
        // sideways offsets make the tower unstable.
        box.GetTransform().SetPosition({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
        box.GetTransform().SetEulerAngles({0, 17.0f * i, 0});
        box.AddComponent<Rigidbody>();
        box.AddComponent<BoxCollider>();
        boxes.push_back(&box.GetTransform());
    }
    for (int frame = 0; frame < 180; ++frame) {
        engine.Tick();
    }
    // Copied out, because the transforms die with the engine when the function returns.
    std::vector<glm::vec3> positions;
    for (const Transform* box : boxes) {
        positions.push_back(box->Position());
    }
    return positions;
}

TEST(PhysicsDeterminism, TheSameSceneGivesTheSameRun) {
    // There is no fixture here to restore the layer matrix, which both runs share.
    Layers::Reset();
    const std::vector<glm::vec3> first = RunPile();
    const std::vector<glm::vec3> second = RunPile();
    // Compares floats exactly: a run must repeat bit for bit, not merely come close.
    EXPECT_EQ(first, second);
    // A tower that stayed upright would have its last centre near 0.5 + 11.5 = 12, so a value
    // under 8 shows that boxes really tumbled and the comparison covers more than a still stack.
    EXPECT_LT(first.back().y, 8.0f) << "the pile fell";
}

TEST(PhysicsWorldLifetime, TheWorldMayGoBeforeOrAfterTheEngine) {
    {
        auto engine = std::make_unique<Engine>();
        auto physics = std::make_unique<PhysicsWorld>(*engine);
        CreateGameObject("Box").AddComponent<BoxCollider>();
        engine->Tick();
        // The engine goes first, taking its objects along; the world must survive that and hold
        // none of them.
        engine.reset();
        EXPECT_EQ(physics->ObjectCount(), 0u);
    }
    {
        Engine engine;
        auto physics = std::make_unique<PhysicsWorld>(engine);
        GameObject& box = CreateGameObject("Box");
        Rigidbody& body = box.AddComponent<Rigidbody>();
        box.AddComponent<BoxCollider>();
        engine.Tick();
        // Now the world goes first, while a body is still in it.
        physics.reset();
        // The body must drop its simulated counterpart, and the engine must no longer offer the
        // destroyed world.
        EXPECT_EQ(body.Body(), nullptr);
        EXPECT_EQ(Engine::CurrentSystem<PhysicsWorld>(), nullptr);
        // Ticking and toggling objects must still work with no world to join.
        engine.Tick();
        box.SetActive(false);
        box.SetActive(true);
    }
}

TEST(PhysicsWorldLifetime, CollidersJoinTheWorldOfTheirOwnEngine) {
    auto first = std::make_unique<Engine>();
    // Stays alive while the next engine is in use, so two worlds exist when the box is made. The
    // collider has to choose by engine, not take whichever world it finds.
    PhysicsWorld leftOver(*first);
    first.reset();

    Engine next;
    PhysicsWorld world(next);
    CreateGameObject("Box").AddComponent<BoxCollider>();
    next.Tick();
    EXPECT_EQ(world.ObjectCount(), 1u);
    EXPECT_EQ(leftOver.ObjectCount(), 0u) << "a world that outlived its engine takes no new colliders";
}

TEST_F(PhysicsWorldTest, MovingADynamicBodyOrItsAncestorTeleportsItAndKeepsItsVelocity) {
    GameObject& holder = Object("Holder", {0, 0, 0});
    Rigidbody& body = DynamicBox("Body", {0, 0, 0});
    body.GetTransform().SetParent(&holder.GetTransform());
    body.SetUseGravity(false);
    // Puts the body into the simulation before it is given a velocity.
    Frames(1);
    body.SetVelocity({2, 0, 0});
    // 30 steps are half a second: 2 m/s * 0.5 s = 1 m.
    Frames(30);
    EXPECT_NEAR(body.GetTransform().Position().x, 1.0f, 0.02f);

    body.GetTransform().SetPosition({0, 5, 0});
    Frames(1);
    // The move put x back to 0 and one step followed, which adds 2 / 60 = 0.033. The old metre
    // must not return.
    EXPECT_NEAR(body.GetTransform().Position().x, 2.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(body.GetTransform().Position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-4f);

    // Moves the parent only. The body's world position changes through the hierarchy, and that
    // must count as a teleport too.
    holder.GetTransform().SetPosition({0, 0, 10});
    Frames(1);
    EXPECT_NEAR(body.GetTransform().Position().z, 10.0f, 1e-4f);
    // Two steps since x was last set: 4 / 60 = 0.067, so the parent's move kept the progress
    // already made.
    EXPECT_NEAR(body.GetTransform().Position().x, 4.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, CollidersOnChildrenFormOneBody) {
    Ground();
    // A dumbbell: two spheres on children, none on the root; its centre of mass is between them.
    GameObject& root = Object("Dumbbell", {0, 2, 0});
    Rigidbody& body = root.AddComponent<Rigidbody>();
    Object("Left", {-1, 2, 0}, &root.GetTransform()).AddComponent<SphereCollider>().SetRadius(0.25f);
    Object("Right", {1, 2, 0}, &root.GetTransform()).AddComponent<SphereCollider>().SetRadius(0.25f);
    Frames(1);
    // Two equal spheres at x = -1 and x = 1 balance at x = 0, where the root stands.
    EXPECT_NEAR(glm::length(body.WorldCenterOfMass() - root.GetTransform().Position()), 0.0f, 1e-3f);
    EXPECT_EQ(physics.ObjectCount(), 2u) << "the ground and one body";

    Frames(120);
    // The spheres are level with the root and have radius 0.25, so all three come to rest at that
    // height.
    EXPECT_NEAR(root.GetTransform().Position().y, 0.25f, 0.03f);
    const Transform* left = root.GetTransform().Find("Left");
    EXPECT_NEAR(left->Position().y, 0.25f, 0.03f) << "children ride on the body";
    // The spheres start 2 m apart, and parts of one body may not shift against each other.
    EXPECT_NEAR(glm::length(left->Position() - root.GetTransform().Find("Right")->Position()), 2.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, AColliderJoinsTheBodyAddedAboveItAndFallsBackWhenItGoes) {
    GameObject& root = Object("Root", {0, 0, 0});
    GameObject& child = Object("Child", {0, 0, 5}, &root.GetTransform());
    // Nothing above it has a body yet, so it starts out static.
    child.AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);

    Rigidbody& body = root.AddComponent<Rigidbody>();
    // Kinematic, so gravity cannot move it between the checks.
    body.SetIsKinematic(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.rigidbody, &body);
    EXPECT_EQ(hit.gameObject, &root);

    // Only the component is switched off: the objects stay active and the child's collider must
    // stand alone again, without a tick.
    body.SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.gameObject, &child);
}

TEST_F(PhysicsWorldTest, ABodysCollidersComeAndGoWhileItMoves) {
    Rigidbody& body = DynamicBox("Body", {0, 0, 5});
    body.SetUseGravity(false);
    BoxCollider& own = *body.GetComponent<BoxCollider>();
    GameObject& wing = Object("Wing", {3, 0, 5}, &body.GetTransform());
    BoxCollider& wingCollider = wing.AddComponent<BoxCollider>();
    // Off from the start, so the body begins with one collider and can later lose its last one.
    wingCollider.SetEnabled(false);
    Frames(1);
    body.SetVelocity({0, 1, 0});
    RaycastHit hit;
    // Casts along Z at the given x and y = 0 and returns the collider hit, or null, so one call
    // tells which shape is there now.
    const auto hitsAt = [&hit](float x) {
        return Physics::Raycast({x, 0, 0}, {0, 0, 1}, 10.0f, Physics::ALL_LAYERS, hit) ? hit.collider : nullptr;
    };
    EXPECT_EQ(hitsAt(0), &own);

    // Its only collider goes: the body keeps moving with no shape.
    own.SetEnabled(false);
    EXPECT_EQ(hitsAt(0), nullptr);
    // Half a second at 1 m/s gives the 0.5 m checked below.
    Frames(30);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.5f, 0.02f);

    wingCollider.SetEnabled(true);
    own.SetEnabled(true);
    // At y = 0.5 the boxes' lower faces would lie exactly on the rays at y = 0, so the body is put
    // back first.
    body.GetTransform().SetPosition({0, 0, 5});
    EXPECT_EQ(hitsAt(0), &own);
    EXPECT_EQ(hitsAt(3), &wingCollider);
    wingCollider.SetEnabled(false);
    EXPECT_EQ(hitsAt(3), nullptr);
    EXPECT_EQ(hitsAt(0), &own);
    // Neither the changes of shape nor the teleport may disturb the velocity.
    EXPECT_NEAR(body.Velocity().y, 1.0f, 1e-4f);
}

// Which body a collider belongs to is looked up again only after a parent or a body changes:
// moving colliders that change parents, lose their body or get one above them follow at once.
TEST_F(PhysicsWorldTest, MovingCollidersFollowTheirParentsToTheirBodies) {
    Rigidbody& first = DynamicBox("First", {0, 0, 0});
    Rigidbody& second = DynamicBox("Second", {10, 0, 0});
    first.SetUseGravity(false);
    second.SetUseGravity(false);
    GameObject& wing = Object("Wing", {2, 0, 0}, &first.GetTransform());
    BoxCollider& wingCollider = wing.AddComponent<BoxCollider>();
    GameObject& loose = Object("Loose", {20, 0, 0});
    BoxCollider& looseCollider = loose.AddComponent<BoxCollider>();
    GameObject& sensor = Object("Sensor", {10, 3, 0}, &second.GetTransform());
    BoxCollider& sensorCollider = sensor.AddComponent<BoxCollider>();
    sensorCollider.SetIsTrigger(true);
    // Hand hangs below Arm, which has neither body nor collider, so its body is two levels up.
    GameObject& arm = Object("Arm", {-2, 0, 0}, &first.GetTransform());
    GameObject& hand = Object("Hand", {-3, 0, 0}, &arm.GetTransform());
    BoxCollider& handCollider = hand.AddComponent<BoxCollider>();
    // Nudges the four colliders a centimetre per frame, so each of those ticks has moved colliders
    // to deal with. Without movement a stale owner could go unnoticed.
    const auto wave = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            hand.GetTransform().SetLocalPosition(hand.GetTransform().LocalPosition() + glm::vec3(0, 0.01f, 0));
            wing.GetTransform().SetLocalPosition(wing.GetTransform().LocalPosition() + glm::vec3(0, 0.01f, 0));
            sensor.GetTransform().SetLocalPosition(sensor.GetTransform().LocalPosition() + glm::vec3(0, 0.01f, 0));
            loose.GetTransform().SetPosition(loose.GetTransform().Position() + glm::vec3(0, 0.01f, 0));
            Frames(1);
        }
    };
    wave(3);
    EXPECT_EQ(wingCollider.AttachedRigidbody(), &first);
    EXPECT_EQ(sensorCollider.AttachedRigidbody(), &second);
    EXPECT_EQ(looseCollider.AttachedRigidbody(), nullptr);

    EXPECT_EQ(handCollider.AttachedRigidbody(), &first);
    wing.GetTransform().SetParent(&second.GetTransform());
    loose.GetTransform().SetParent(&first.GetTransform());
    // Hand's own parent stays the same; only an ancestor moves. Watching the direct parent alone
    // would miss this.
    arm.GetTransform().SetParent(&second.GetTransform());
    wave(2);
    EXPECT_EQ(wingCollider.AttachedRigidbody(), &second) << "a collider moved under another body";
    EXPECT_EQ(handCollider.AttachedRigidbody(), &second) << "a collider whose parent moved under another body";
    EXPECT_EQ(looseCollider.AttachedRigidbody(), &first) << "a static collider moved under a body";
    RaycastHit hit;
    // Loose keeps its place near x = 20, far from First. The ray straight down there must still
    // name First as the body, so the simulation has to agree with `AttachedRigidbody`.
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, 20.0f, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.rigidbody, &first);

    // Wing, Hand and Sensor now all sit under Second; the checks cover a solid collider and a
    // trigger losing their body.
    second.SetEnabled(false);
    wave(2);
    EXPECT_EQ(wingCollider.AttachedRigidbody(), nullptr) << "its body went: it stands alone";
    EXPECT_EQ(sensorCollider.AttachedRigidbody(), nullptr) << "a trigger whose body went";
    second.SetEnabled(true);
    wave(2);
    EXPECT_EQ(wingCollider.AttachedRigidbody(), &second);
}

TEST_F(PhysicsWorldTest, DeactivationRemovesAtOnceAndReactivationRestores) {
    Ground();
    Rigidbody& body = DynamicBox("Body", {0, 3, 0});
    GameObject& wall = StaticBox("Wall", {5, 0, 0}, glm::vec3(1));
    Frames(10);
    // Ground, body and wall count one each.
    EXPECT_EQ(physics.ObjectCount(), 3u);
    body.GetGameObject().SetActive(false);
    wall.SetActive(false);
    // No tick since the deactivation: removal may not wait for the next step.
    EXPECT_EQ(physics.ObjectCount(), 1u);
    // Read after the first fall has begun, so it lies below the starting height and shows that the
    // body resumes from here, not from 3.
    const float heldAt = body.GetTransform().Position().y;
    Frames(10);
    EXPECT_FLOAT_EQ(body.GetTransform().Position().y, heldAt);

    body.GetGameObject().SetActive(true);
    wall.SetActive(true);
    Frames(1);
    EXPECT_EQ(physics.ObjectCount(), 3u);
    EXPECT_LT(body.GetTransform().Position().y, heldAt) << "it falls again from where it was";
}

TEST_F(PhysicsWorldTest, TheCollisionMatrixKeepsLayersApart) {
    const int ghosts = 8;
    // Layer 0 is where the ground and the other new objects are.
    Layers::SetCollide(0, ghosts, false);
    Ground();
    Rigidbody& ghost = DynamicBox("Ghost", {0, 2, 0});
    ghost.GetGameObject().SetLayer(ghosts);
    Rigidbody& solid = DynamicBox("Solid", {3, 2, 0});
    Frames(90);
    // 90 frames of free fall cover about 11 m, so a body that passes through the ground is far
    // below this mark.
    EXPECT_LT(ghost.GetTransform().Position().y, -2.0f);
    EXPECT_NEAR(solid.GetTransform().Position().y, 0.5f, 0.05f);

    // Changing the layer at run time takes effect at the next step.
    solid.GetGameObject().SetLayer(ghosts);
    // The box has come to rest and may be asleep; a sleeping body would hang in place although
    // nothing holds it up any more.
    solid.WakeUp();
    Frames(60);
    EXPECT_LT(solid.GetTransform().Position().y, -2.0f);
}

TEST_F(PhysicsWorldTest, ScaleSizesColliders) {
    GameObject& box = StaticBox("Box", {0, 0, 10}, glm::vec3(1));
    box.GetTransform().SetLocalScale({1, 1, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, Physics::ALL_LAYERS, hit));
    // Scaled by 4 along Z, the box is 4 m deep, so its near face is at 10 - 2 = 8.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, StaticGeometryComesOutAsWorldTriangles) {
    GameObject& floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor.GetTransform().SetLocalScale({2, 1, 1});
    GameObject& ramp = Object("Ramp", {30, 0, 0});
    auto triangle = std::make_shared<MeshData>();
    // A single triangle, so its contribution is easy to tell from the floor's twelve.
    triangle->positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    triangle->indices = {0, 1, 2};
    ramp.AddComponent<MeshCollider>().SetMesh(triangle);
    // This box and the next two are each left out for one reason: a trigger, a dynamic body, and a
    // layer outside the mask.
    StaticBox("Trigger", {0, 5, 0}, glm::vec3(1)).GetComponent<BoxCollider>()->SetIsTrigger(true);
    DynamicBox("Crate", {0, 5, 0});
    StaticBox("Elsewhere", {0, 0, 50}, glm::vec3(1)).SetLayer(8);

    MeshData mesh;
    // Bit 0 alone, which selects layer 0.
    LayerMask defaultOnly{1u};
    physics.GetStaticGeometry(defaultOnly, mesh);
    ASSERT_EQ(mesh.TriangleCount(), 13u) << "the floor's 12 and the ramp's one";
    glm::vec3 low(1e9f), high(-1e9f);
    // The floor was made first, so its eight corners come first in the output and the ramp's
    // vertices start at index 8.
    for (size_t i = 0; i < 8; ++i) {
        low = glm::min(low, mesh.positions[i]);
        high = glm::max(high, mesh.positions[i]);
    }
    // The width of 10 is doubled by the scale, so x runs from -10 to 10; y runs from -1 to 0
    // around the centre at -0.5.
    EXPECT_EQ(low, glm::vec3(-10, -1, -5));
    EXPECT_EQ(high, glm::vec3(10, 0, 5));
    // The ramp's second vertex, {0, 0, 1}, moved by its object's position {30, 0, 0}.
    EXPECT_EQ(mesh.positions[9], glm::vec3(30, 0, 1));
    // Every floor triangle winds so that its cross product points into the box.
    for (size_t i = 0; i < 36; i += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[i]];
        const glm::vec3& b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[i + 2]];
        // From the triangle's centre to the box's centre; a positive dot product with the
        // triangle's cross product means both point the same way.
        const glm::vec3 inward = glm::vec3(0, -0.5f, 0) - (a + b + c) / 3.0f;
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), inward), 0.0f) << "triangle " << i / 3;
    }
}

TEST_F(PhysicsWorldTest, StaticCollidersGiveNavigationTheirTriangles) {
    // Comes before the lookups below, which expect a provider for box and mesh colliders.
    RegisterEngineComponents();
    GameObject& floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& zone = StaticBox("Zone", {0, 1, 0}, glm::vec3(1));
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    Rigidbody& crate = DynamicBox("Crate", {0, 3, 0});
    const NavGeometryProviders::Provider* provider = NavGeometryProviders::Find(ComponentTypeOf<BoxCollider>());
    ASSERT_NE(provider, nullptr);
    ASSERT_NE(NavGeometryProviders::Find(ComponentTypeOf<MeshCollider>()), nullptr);

    NavGeometry geometry;
    (*provider)(*floor.GetComponent<BoxCollider>(), geometry, 0);
    (*provider)(*zone.GetComponent<BoxCollider>(), geometry, 0);
    (*provider)(*crate.GetComponent<BoxCollider>(), geometry, 0);
    // The trigger and the crate with its body went through the same provider and must add nothing.
    EXPECT_EQ(geometry.TriangleCount(), 12u) << "the floor only";
    EXPECT_EQ(geometry.BoundsMin(), glm::vec3(-5, -1, -5));
    EXPECT_EQ(geometry.BoundsMax(), glm::vec3(5, 0, 5));
    // Wound as navigation expects: the floor's top is walkable.
    NavMeshData data;
    std::string error;
    // Wrongly wound triangles would face down and leave no ground to walk on, so a successful
    // build confirms the winding.
    EXPECT_TRUE(NavMeshBuilder::Build(geometry, NavMeshSettings{}, data, error)) << error;
}

TEST_F(PhysicsWorldTest, RoundShapesComeOutAsHullsOfTheirSize) {
    GameObject& capsule = Object("Capsule", {0, 1, 0});
    CapsuleCollider& collider = capsule.AddComponent<CapsuleCollider>();
    collider.SetRadius(0.5f);
    collider.SetHeight(3.0f);
    // Turns the capsule's long axis to Z, so a mix-up of axes shows in the extents below.
    collider.SetDirection(2);
    MeshData mesh;
    collider.GetWorldTriangles(mesh);
    ASSERT_GT(mesh.TriangleCount(), 0u);
    glm::vec3 low(1e9f), high(-1e9f);
    for (const glm::vec3& position : mesh.positions) {
        low = glm::min(low, position);
        high = glm::max(high, position);
    }
    // The height includes the round ends: 3 m along Z gives -1.5 to 1.5, not 2 either way.
    EXPECT_NEAR(low.z, -1.5f, 1e-4f);
    EXPECT_NEAR(high.z, 1.5f, 1e-4f);
    // Across the axis only the radius counts: the centre at y = 1 plus 0.5.
    EXPECT_NEAR(high.y, 1.5f, 1e-4f);
}

TEST_F(PhysicsWorldTest, MeshCollidersCollideAsTrianglesWhenStaticAndAsHullsWhenDynamic) {
    // A square floor of two triangles, as a static mesh.
    auto floorMesh = std::make_shared<MeshData>();
    floorMesh->positions = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    floorMesh->indices = {0, 1, 2, 0, 2, 3};
    Object("Floor", {0, 0, 0}).AddComponent<MeshCollider>().SetMesh(floorMesh);

    // A tetrahedron as a dynamic body.
    auto rock = std::make_shared<MeshData>();
    rock->positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    rock->indices = {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};
    GameObject& thrown = Object("Rock", {0, 3, 0});
    thrown.AddComponent<Rigidbody>();
    MeshCollider& rockCollider = thrown.AddComponent<MeshCollider>();
    // Set before the mesh, so the collider is already convex when it gets its shape.
    rockCollider.SetConvex(true);
    rockCollider.SetMesh(rock);
    Frames(120);
    // The tetrahedron's base lies at y = 0 in its own space, so resting on its base it brings the
    // object's origin to the floor.
    EXPECT_NEAR(thrown.GetTransform().Position().y, 0.0f, 0.1f);

    // A plain (not convex) mesh keeps its triangles while kinematic and collides as its hull once
    // dynamic, so it can rest on the floor.
    GameObject& plain = Object("Plain", {3, 2, 3});
    plain.AddComponent<Rigidbody>().SetIsKinematic(true);
    plain.AddComponent<MeshCollider>().SetMesh(rock);
    Frames(10);
    // Kinematic bodies do not fall, so ten frames must leave it exactly where it was.
    EXPECT_FLOAT_EQ(plain.GetTransform().Position().y, 2.0f);
    plain.GetComponent<Rigidbody>()->SetIsKinematic(false);
    Frames(120);
    EXPECT_NEAR(plain.GetTransform().Position().y, 0.0f, 0.1f);

    // Copies share the mesh.
    GameObject& copy = Instantiate(thrown, glm::vec3(2, 3, 2), glm::quat(1, 0, 0, 0));
    // The comparison is of shared pointers: the copy must hold the same mesh object, not an equal
    // one.
    EXPECT_EQ(copy.GetComponent<MeshCollider>()->Mesh(), rock);
    Frames(120);
    EXPECT_NEAR(copy.GetTransform().Position().y, 0.0f, 0.1f);
}

TEST_F(PhysicsWorldTest, BadShapeDataKeepsTheColliderOutOfTheWorld) {
    auto broken = std::make_shared<MeshData>();
    broken->positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Index 7 points past the three positions, so no triangle can be built.
    broken->indices = {0, 1, 7};
    Object("Broken", {0, 0, 5}).AddComponent<MeshCollider>().SetMesh(broken);
    Object("Empty", {0, 0, 6}).AddComponent<MeshCollider>();
    // Outside the axes 0 to 2, but this one has a fallback and is kept.
    Object("BadCapsule", {0, 0, 7}).AddComponent<CapsuleCollider>().SetDirection(5);
    RaycastHit hit;
    // The two rejected colliders would stand nearer, at z = 5 and 6, so reaching the capsule at 7
    // shows that they are not in the way.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.gameObject->Name(), "BadCapsule") << "a bad direction falls back to Y";
    EXPECT_EQ(physics.ObjectCount(), 1u);
}

TEST_F(PhysicsWorldTest, DebugDrawShowsCollidersWhileEnabled) {
    StaticBox("Box", {0, 0, 0}, glm::vec3(1));
    Frames(1);
    size_t lines = 0;
    // Drawing depends on two switches: this global one and the world's own, which is on by
    // default.
    DebugDraw::SetEnabled(true);
    physics.Render();
    lines = DebugDraw::Lines().size();
    // Empties the list, so lines found after the second `Render` could only come from that call.
    DebugDraw::Clear();
    physics.SetDebugDrawEnabled(false);
    physics.Render();
    EXPECT_TRUE(DebugDraw::Lines().empty());
    // The switch is global, so it is turned off again before the test ends.
    DebugDraw::SetEnabled(false);
    EXPECT_GE(lines, 12u) << "at least a box's edges";
}

}  // namespace
}  // namespace engine::test
