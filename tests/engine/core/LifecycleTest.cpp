/*
 * Checks which lifecycle hooks run, in what order and when, as objects are created, switched on
 * and off, moved and destroyed. Recorder components write entries such as "a.Awake" to a shared
 * log; a test makes a change, ticks the engine where a frame is needed, and compares the log.
 * Awake, OnEnable and OnDisable mostly run inside the call that causes them, while Start and the
 * frame hooks wait for Tick. Tests clear the log between steps so that each comparison covers one
 * step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/TestComponents.h"

namespace engine {
namespace {

using test::EarlyRecorder;
using test::HookLog;
using test::QuietRecorder;
using test::Recorder;
using ::testing::ElementsAre;

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { HookLog().clear(); }

    // Builds a, a/b, a/c and d, each with a Recorder, into a scene loaded through the manager.
    void LoadTreeScene(bool childBActive = true) {
        // The flag is captured by value, so the registered builder stays valid after this function
        // has returned.
        engine.Scenes().RegisterScene("tree", [childBActive](Scene& scene, std::string&) {
            GameObject& a = scene.CreateGameObject("a");
            a.AddComponent<Recorder>();
            GameObject& b = scene.CreateGameObject("b", &a.GetTransform());
            b.AddComponent<Recorder>();
            // This comes after the Recorder was added, yet b must not wake when the flag is false:
            // hooks wait until the builder has finished the whole tree.
            b.SetActive(childBActive);
            GameObject& c = scene.CreateGameObject("c", &a.GetTransform());
            c.AddComponent<Recorder>();
            GameObject& d = scene.CreateGameObject("d");
            d.AddComponent<Recorder>();
            return true;
        });
        engine.Scenes().LoadScene("tree");
    }

    Engine engine;
};

TEST_F(LifecycleTest, SceneLoadRunsEveryCreationHookBeforeAnyStart) {
    LoadTreeScene();
    engine.Tick();
    // Each hook passes over the whole scene before the next one begins, parents before children
    // and siblings in order of creation. An Awake can therefore count on the objects existing, and
    // a Start on every Awake having run.
    EXPECT_THAT(HookLog(), ElementsAre("a.Awake", "b.Awake", "c.Awake", "d.Awake", "a.OnEnable", "b.OnEnable",
                                       "c.OnEnable", "d.OnEnable", "a.Start", "b.Start", "c.Start", "d.Start",
                                       "a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate",
                                       "a.Update", "b.Update", "c.Update", "d.Update", "a.LateUpdate",
                                       "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"));
}

TEST_F(LifecycleTest, CreationPriorityOrdersComponentsOfOneObject) {
    Scene& scene = engine.Scenes().ActiveScene();
    // The unstarted calls hold back all hooks until StartSubtree, so both components are present
    // when their order is decided.
    GameObject& object = scene.CreateGameObjectUnstarted("x");
    object.AddComponentUnstarted(ComponentTypeOf<QuietRecorder>());
    // Added second but expected to wake first, so the order comes from priority and not from the
    // order of adding.
    object.AddComponentUnstarted(ComponentTypeOf<EarlyRecorder>());
    Lifecycle::StartSubtree(object);
    EXPECT_THAT(HookLog(), ElementsAre("x.EarlyAwake", "x.QuietAwake", "x.EarlyOnEnable"));
}

TEST_F(LifecycleTest, InactiveChildWakesOnlyWhenActivated) {
    LoadTreeScene(false);
    engine.Tick();
    EXPECT_THAT(HookLog(), ::testing::Not(::testing::Contains("b.Awake")));
    HookLog().clear();

    // A lookup by path finds inactive objects too, unlike FindGameObject, which passes over them.
    GameObject* b = engine.Scenes().ActiveScene().FindByPath("a/b");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->ActiveInHierarchy());
    b->SetActive(true);
    EXPECT_THAT(HookLog(), ElementsAre("b.Awake", "b.OnEnable"));
    HookLog().clear();
    engine.Tick();
    // The other objects of the tree log in the same frame, so only the presence of b's entries is
    // checked, not their order.
    EXPECT_THAT(HookLog(), ::testing::IsSupersetOf({"b.Start", "b.Update"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesSubtreeAndStopsItsFrames) {
    LoadTreeScene();
    engine.Tick();
    GameObject* a = engine.Scenes().FindGameObject("a");
    HookLog().clear();

    a->SetActive(false);
    // The children's own flags stay on; they are disabled because their parent is, and the parent
    // comes first.
    EXPECT_THAT(HookLog(), ElementsAre("a.OnDisable", "b.OnDisable", "c.OnDisable"));
    EXPECT_FALSE(engine.Scenes().FindGameObject("d") == nullptr);
    EXPECT_EQ(engine.Scenes().FindGameObject("b"), nullptr);
    HookLog().clear();
    engine.Tick();
    EXPECT_THAT(HookLog(), ElementsAre("d.FixedUpdate", "d.Update", "d.LateUpdate"));

    HookLog().clear();
    a->SetActive(true);
    // Awake and Start belong to the first activation and do not run again.
    EXPECT_THAT(HookLog(), ElementsAre("a.OnEnable", "b.OnEnable", "c.OnEnable"));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveObjectDeactivates) {
    Scene& scene = engine.Scenes().ActiveScene();
    GameObject& hidden = scene.CreateGameObject("hidden");
    hidden.SetActive(false);
    GameObject& x = scene.CreateGameObject("x");
    x.AddComponent<Recorder>();
    HookLog().clear();

    // Moving under an inactive parent counts as deactivation and runs OnDisable at once, though
    // x's own flag is never changed.
    x.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_FALSE(x.ActiveInHierarchy());
    EXPECT_THAT(HookLog(), ElementsAre("x.OnDisable"));
    x.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(x.ActiveInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameHooksButKeepsItsObjectActive) {
    GameObject& x = engine.Scenes().ActiveScene().CreateGameObject("x");
    Recorder& recorder = x.AddComponent<Recorder>();
    engine.Tick();
    HookLog().clear();

    recorder.SetEnabled(false);
    engine.Tick();
    // OnDisable comes from SetEnabled; the Tick after it adds nothing for a disabled component.
    EXPECT_THAT(HookLog(), ElementsAre("x.OnDisable"));
    HookLog().clear();
    recorder.SetEnabled(true);
    engine.Tick();
    // Start ran in the first frame and is not repeated on enabling.
    EXPECT_THAT(HookLog(), ElementsAre("x.OnEnable", "x.FixedUpdate", "x.Update", "x.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    GameObject& x = engine.Scenes().ActiveScene().CreateGameObject("x");
    Recorder& recorder = x.AddComponent<Recorder>();
    recorder.SetEnabled(false);
    engine.Tick();
    // AddComponent wakes and enables at once, but Start waits for a frame in which the component
    // is enabled.
    EXPECT_THAT(HookLog(), ElementsAre("x.Awake", "x.OnEnable", "x.OnDisable"));
    HookLog().clear();
    recorder.SetEnabled(true);
    engine.Tick();
    // The Start held back earlier runs once now, still ahead of the first frame hooks, and Awake
    // is not repeated.
    EXPECT_THAT(HookLog(), ElementsAre("x.OnEnable", "x.Start", "x.FixedUpdate", "x.Update", "x.LateUpdate"));
}

TEST_F(LifecycleTest, OnlyOverriddenFrameHooksAreRegistered) {
    Scene& scene = engine.Scenes().ActiveScene();
    for (int i = 0; i < 10; ++i) {
        scene.CreateGameObject("quiet").AddComponent<QuietRecorder>();
    }
    scene.CreateGameObject("loud").AddComponent<Recorder>();
    engine.Tick();
    // Eleven objects exist, but the ten quiet ones take no place in the lists that each frame
    // walks through.
    EXPECT_EQ(engine.Hooks().RegisteredCount(HOOK_UPDATE), 1u);
    EXPECT_EQ(engine.Hooks().RegisteredCount(HOOK_FIXED_UPDATE), 1u);
    EXPECT_EQ(engine.Hooks().RegisteredCount(HOOK_LATE_UPDATE), 1u);
    // The mask covers frame hooks only: QuietRecorder has an Awake and still shows 0.
    EXPECT_EQ(ComponentTypeOf<QuietRecorder>().hooks, 0);
    EXPECT_EQ(ComponentTypeOf<Recorder>().hooks, HOOK_UPDATE | HOOK_FIXED_UPDATE | HOOK_LATE_UPDATE);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject& x = engine.Scenes().ActiveScene().CreateGameObject("x");
    GameObject& child = engine.Scenes().ActiveScene().CreateGameObject("child", &x.GetTransform());
    child.AddComponent<Recorder>();
    Ref<GameObject> xRef(&x);
    Ref<Recorder> childRecorder(child.GetComponent<Recorder>());
    engine.Tick();
    HookLog().clear();

    Destroy(&x);
    // Until the frame ends the object stays usable: references resolve, lookups find it and its
    // children get their frame hooks once more. Only the queued flag, set on the whole subtree,
    // tells of its end.
    EXPECT_TRUE(xRef);
    EXPECT_TRUE(x.IsDestroyQueued());
    EXPECT_TRUE(child.IsDestroyQueued());
    EXPECT_EQ(engine.Scenes().FindGameObject("x"), &x);
    engine.Tick();
    EXPECT_FALSE(xRef);
    EXPECT_FALSE(childRecorder);
    // WasSet tells a reference whose target is gone from one that never had a target.
    EXPECT_TRUE(childRecorder.WasSet());
    EXPECT_THAT(HookLog(), ElementsAre("child.FixedUpdate", "child.Update", "child.LateUpdate", "child.OnDisable",
                                       "child.OnDestroy"));
    EXPECT_EQ(engine.Scenes().ActiveScene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsForGameTime) {
    GameObject& x = engine.Scenes().ActiveScene().CreateGameObject("x");
    Ref<GameObject> ref(&x);
    Destroy(&x, 0.5f);
    // The object outlives 29 ticks and goes in the 30th, which makes half a second at 60 ticks per
    // second.
    for (int frame = 1; frame < 30; ++frame) {
        engine.Tick();
        ASSERT_TRUE(ref) << "gone early, at frame " << frame;
    }
    engine.Tick();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject& x = engine.Scenes().ActiveScene().CreateGameObject("x");
    Recorder& recorder = x.AddComponent<Recorder>();
    engine.Tick();
    HookLog().clear();
    Destroy(&recorder);
    engine.Tick();
    EXPECT_EQ(x.GetComponent<Recorder>(), nullptr);
    // The object comes with one component that this test did not add, so 1 is left and not 0.
    EXPECT_EQ(x.ComponentCount(), 1u);
    EXPECT_EQ(HookLog().back(), "x.OnDestroy");
}

// Hooks that change the hierarchy while a pass runs over it.
class Deactivator : public Component {
    QUIVER_COMPONENT(Deactivator)

public:
    // Awake follows this without a check, so it has to be set before the component is started.
    GameObject* target = nullptr;

protected:
    void Awake() override {
        HookLog().push_back(Name() + ".Awake");
        target->SetActive(false);
    }
};

TEST_F(LifecycleTest, AwakeDeactivatingALaterObjectSkipsItsHooks) {
    Scene& scene = engine.Scenes().ActiveScene();
    GameObject& root = scene.CreateGameObjectUnstarted("root");
    GameObject& first = scene.CreateGameObjectUnstarted("first", &root.GetTransform());
    GameObject& second = scene.CreateGameObjectUnstarted("second", &root.GetTransform());
    // Adding it unstarted leaves time to set the target; a plain AddComponent would run Awake
    // before the assignment.
    static_cast<Deactivator&>(first.AddComponentUnstarted(ComponentTypeOf<Deactivator>())).target = &second;
    second.AddComponentUnstarted(ComponentTypeOf<Recorder>());
    Lifecycle::StartSubtree(root);
    // The pass has to look at the active state again before each object, since first switches
    // second off while StartSubtree is under way.
    EXPECT_THAT(HookLog(), ElementsAre("first.Awake"));
    EXPECT_FALSE(second.ActiveInHierarchy());
    second.SetActive(true);
    // The skipped hooks are not lost: second was never woken, so its first activation runs both.
    EXPECT_THAT(HookLog(), ElementsAre("first.Awake", "second.Awake", "second.OnEnable"));
}

}  // namespace
}  // namespace engine
