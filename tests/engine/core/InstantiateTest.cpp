/*
 * Checks that Instantiate copies an object, its components and its children, going by the fields
 * each class declares in Reflect. Guard and Captain hold fields of many kinds, so a test fills an
 * original, copies it and compares the two, with references into the copied subtree expected to
 * point into the copy. The fixture's engine supplies the active scene that copies land in, and the
 * shared hook log is emptied before each test. Two tests keep their originals in a scene in the
 * Templates state, where hooks do not run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/TestComponents.h"

namespace engine {
namespace {

enum class Mood { Calm = 0, Angry = 3 };

// A record nested in a component. Its own reference has to be remapped like a direct one, which
// shows that the copy goes into records.
struct Drop {
    std::string item;
    float chance = 0.0f;
    Ref<GameObject> spawnPoint;

    static void Reflect(auto& type) {
        type.Field("item", &Drop::item).Field("chance", &Drop::chance).Field("spawnPoint", &Drop::spawnPoint);
    }
};

}  // namespace

// The specialization has to stand in a namespace that encloses the template, so the unnamed
// namespace is closed before it and opened again after it.
template <>
struct EnumTraits<Mood> {
    // The values repeat those of the enumerators, gap included, so a change to Mood has to be made
    // here too.
    static constexpr EnumEntry entries[] = {{"Calm", 0}, {"Angry", 3}};
};

namespace {

class Guard : public Component {
    QUIVER_COMPONENT(Guard)

public:
    int health = 0;
    float speed = 0.0f;
    std::string title;
    glm::vec3 offset{0.0f};
    Color tint;
    Mood mood = Mood::Calm;
    LayerMask targets;
    std::vector<int> path;
    Ref<Transform> head;       // inside the copied subtree
    Ref<GameObject> lookout;   // outside it
    Ref<Guard> partner;        // a component inside it
    PoolVector<Ref<GameObject>> friends;  // a list in pooled storage
    Drop drop;
    // Left out of Reflect on purpose: a copy keeps the initial 0 here, whatever the original
    // holds.
    int notAField = 0;

    static void Reflect(auto& type) {
        type.Field("health", &Guard::health)
            .Field("speed", &Guard::speed)
            .Field("title", &Guard::title)
            .Field("offset", &Guard::offset)
            .Field("tint", &Guard::tint)
            .Field("mood", &Guard::mood)
            .Field("targets", &Guard::targets)
            .Field("path", &Guard::path)
            .Field("head", &Guard::head)
            .Field("lookout", &Guard::lookout)
            .Field("partner", &Guard::partner)
            .Field("friends", &Guard::friends)
            .Field("drop", &Guard::drop);
    }
};

// A subclass picks up the fields of its base and adds its own.
class Captain : public Guard {
    QUIVER_COMPONENT(Captain)

public:
    int medals = 0;

    static void Reflect(auto& type) {
        // The base goes first, so its fields lead the list and medals ends it. Without this call a
        // copied Captain would lose everything declared in Guard.
        Guard::Reflect(type);
        type.Field("medals", &Captain::medals);
    }
};

class InstantiateTest : public ::testing::Test {
protected:
    // The log outlives a single test, so entries of an earlier one would otherwise show up in this
    // one's comparisons.
    void SetUp() override { test::HookLog().clear(); }

    Engine engine;
};

TEST_F(InstantiateTest, DeclaredFieldsAreListedByName) {
    const ComponentType& type = ComponentTypeOf<Captain>();
    EXPECT_EQ(type.name, "Captain");
    // Guard declares 13 fields and Captain adds one. A field added to either class changes this
    // number.
    ASSERT_EQ(type.fields.size(), 14u);
    EXPECT_EQ(type.fields.front().name, "health");
    EXPECT_EQ(type.fields.back().name, "medals");
    EXPECT_EQ(type.FindField("mood")->type->kind, FieldKind::Enum);
    // A list describes its items through element, and a record lists its own fields through
    // record.
    EXPECT_EQ(type.FindField("friends")->type->element->kind, FieldKind::ObjectRef);
    EXPECT_EQ(type.FindField("drop")->type->record->fields.size(), 3u);
    EXPECT_EQ(type.FindField("notAField"), nullptr);
}

TEST_F(InstantiateTest, CopyIsDeepWithReferencesInsideRemapped) {
    Scene& scene = engine.Scenes().ActiveScene();
    GameObject& lookout = scene.CreateGameObject("lookout");
    GameObject& original = scene.CreateGameObject("guard");
    original.SetTag("Enemy");
    original.SetLayer(9);
    original.GetTransform().SetLocalPosition({1, 2, 3});
    GameObject& head = scene.CreateGameObject("head", &original.GetTransform());
    GameObject& hidden = scene.CreateGameObject("hidden", &original.GetTransform());
    // Switched off before the Guard is added, so the copy has an inactive child to reproduce as
    // well.
    hidden.SetActive(false);
    Guard& partner = hidden.AddComponent<Guard>();
    Captain& guard = original.AddComponent<Captain>();
    guard.health = 5;
    guard.speed = 2.5f;
    guard.title = "sir";
    guard.offset = {1, 0, 0};
    guard.tint = {1, 0, 0, 1};
    guard.mood = Mood::Angry;
    guard.targets.bits = 0b1010;
    guard.path = {3, 1, 2};
    guard.head = &head.GetTransform();
    guard.lookout = &lookout;
    guard.partner = &partner;
    // One friend lies outside the subtree and one inside, so each item of the list has to be
    // decided by itself: the first is kept and the second is remapped.
    guard.friends = {&lookout, &hidden};
    guard.drop = {"coin", 0.5f, &head};
    guard.medals = 4;
    guard.notAField = 99;
    guard.SetEnabled(false);

    // Given a component, Instantiate copies the whole object it sits on and returns the matching
    // component of the copy.
    Captain& copy = Instantiate(guard);
    GameObject& copyObject = copy.GetGameObject();
    EXPECT_NE(&copy, &guard);
    EXPECT_EQ(copyObject.Name(), "guard(Clone)");
    EXPECT_EQ(copyObject.Tag(), "Enemy");
    EXPECT_EQ(copyObject.Layer(), 9);
    EXPECT_EQ(copyObject.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_FALSE(copy.Enabled());
    EXPECT_EQ(copy.health, 5);
    EXPECT_EQ(copy.speed, 2.5f);
    EXPECT_EQ(copy.title, "sir");
    EXPECT_EQ(copy.offset, glm::vec3(1, 0, 0));
    EXPECT_EQ(copy.tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(copy.mood, Mood::Angry);
    EXPECT_EQ(copy.targets.bits, 0b1010u);
    EXPECT_EQ(copy.path, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(copy.medals, 4);
    // The original holds 99, but the field is not declared, so the copy shows its initializer.
    EXPECT_EQ(copy.notAField, 0);

    // The copied children are looked up by name, which gives the expected targets without relying
    // on the references under test.
    Transform* copyHead = copyObject.GetTransform().Find("head");
    GameObject* copyHidden = &copyObject.GetTransform().Find("hidden")->GetGameObject();
    ASSERT_NE(copyHead, nullptr);
    EXPECT_EQ(copy.head.Get(), copyHead);
    EXPECT_EQ(copy.lookout.Get(), &lookout);
    EXPECT_EQ(copy.partner.Get(), copyHidden->GetComponent<Guard>());
    EXPECT_NE(copy.partner.Get(), &partner);
    ASSERT_EQ(copy.friends.size(), 2u);
    EXPECT_EQ(copy.friends[0].Get(), &lookout);
    EXPECT_EQ(copy.friends[1].Get(), copyHidden);
    EXPECT_EQ(copy.drop.item, "coin");
    EXPECT_EQ(copy.drop.spawnPoint.Get(), &copyHead->GetGameObject());
    // ActiveSelf reads the child's own flag, so the result does not depend on its parent.
    EXPECT_FALSE(copyHidden->ActiveSelf());
    // The original is untouched.
    EXPECT_EQ(guard.head.Get(), &head.GetTransform());
    EXPECT_EQ(guard.partner.Get(), &partner);
}

TEST_F(InstantiateTest, CopyRunsItsHooksAtOnceAndPlacesItself) {
    Scene& scene = engine.Scenes().ActiveScene();
    GameObject& original = scene.CreateGameObject("thing");
    original.AddComponent<test::Recorder>();
    GameObject& parent = scene.CreateGameObject("parent");
    parent.GetTransform().SetPosition({0, 10, 0});
    // Adding the Recorder to the active scene has already logged hooks of the original; only those
    // of the copy should remain.
    test::HookLog().clear();

    // The position is in world space even with a parent: under a parent at (0, 10, 0) the copy
    // still ends up at (5, 0, 0). No Tick is needed before its hooks show in the log.
    GameObject& placed = Instantiate(original, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0), &parent.GetTransform());
    EXPECT_THAT(test::HookLog(), ::testing::ElementsAre("thing(Clone).Awake", "thing(Clone).OnEnable"));
    EXPECT_EQ(placed.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(placed.GetTransform().Position(), glm::vec3(5, 0, 0));

    // Without a position the copy keeps the original's local one, here zero, so it lands on the
    // parent at (0, 10, 0).
    GameObject& local = Instantiate(original, &parent.GetTransform());
    EXPECT_EQ(local.GetTransform().Position(), glm::vec3(0, 10, 0));
}

TEST_F(InstantiateTest, TemplatesRunNoHooksAndAreNotFound) {
    // This scene is built directly and not loaded through the manager; lookups through the manager
    // do not see its objects.
    Scene templates(engine, "templates", "", Scene::State::Templates);
    GameObject& original = templates.CreateGameObject("arrow");
    original.AddComponent<test::Recorder>();
    engine.Tick();
    EXPECT_TRUE(test::HookLog().empty());
    EXPECT_EQ(engine.Scenes().FindGameObject("arrow"), nullptr);
    EXPECT_EQ(engine.Scenes().FindFirstObjectOfType<test::Recorder>(), nullptr);

    GameObject& copy = Instantiate(original);
    // The copy goes to the active scene, not to the scene of its original, and so becomes visible
    // to lookups.
    EXPECT_EQ(&copy.GetScene(), &engine.Scenes().ActiveScene());
    EXPECT_EQ(engine.Scenes().FindFirstObjectOfType<test::Recorder>(), copy.GetComponent<test::Recorder>());
    EXPECT_EQ(test::HookLog().size(), 2u);
}

// A copy destroyed in play leaves its storage to the next copy of the same template: the new
// copy starts from the template's values, not from what the old one had become, and references
// to the old copy stay empty, even where the new one sits at the very same address.
TEST_F(InstantiateTest, ACopyInTheStorageOfADestroyedOneStartsFreshAndOldReferencesStayEmpty) {
    Scene templates(engine, "templates", "", Scene::State::Templates);
    GameObject& arrow = templates.CreateGameObject("arrow");
    Guard& original = arrow.AddComponent<Guard>();
    original.health = 5;
    original.title = "sir";
    original.path = {3, 1, 2};
    original.head = &arrow.GetTransform();

    Guard& first = Instantiate(original);
    // The references are taken while the copy lives. The plain address is kept only to be compared
    // later and is never followed.
    const Ref<Guard> oldGuard = &first;
    const Ref<GameObject> oldObject = &first.GetGameObject();
    const Ref<Transform> oldHead = first.head;
    const void* oldAddress = &first;
    first.health = 1;
    first.title = "hurt";
    first.path = {9};
    first.notAField = 7;
    // Destroy only queues the object; the Tick carries it out and frees the storage for the next
    // copy.
    Destroy(&first.GetGameObject());
    engine.Tick();

    Guard& second = Instantiate(original);
    if (ObjectPool::Reuses()) {
        EXPECT_EQ(static_cast<const void*>(&second), oldAddress) << "the destroyed copy's storage is taken again";
    }
    EXPECT_EQ(oldGuard.Get(), nullptr);
    EXPECT_EQ(oldObject.Get(), nullptr);
    EXPECT_EQ(oldHead.Get(), nullptr);
    // Both may refer to the same address, so equality of references has to rest on more than the
    // pointer.
    EXPECT_FALSE(oldGuard == Ref<Guard>(&second));
    EXPECT_EQ(second.health, 5);
    EXPECT_EQ(second.title, "sir");
    EXPECT_EQ(second.path, (std::vector<int>{3, 1, 2}));
    // The destroyed copy had 7 here. As the field is not declared, only a newly constructed object
    // brings it back to 0.
    EXPECT_EQ(second.notAField, 0);
    EXPECT_EQ(second.head.Get(), &second.GetTransform());
}

}  // namespace
}  // namespace engine
