/*
 * Checks scene loading and object lookup through an engine whose scenes are built by callbacks
 * instead of files. A load is requested first and carried out by the next Tick, so each test
 * requests, ticks and then inspects the active scene. Evidence comes from the shared hook log,
 * which Recorder components fill, and from the names collected through SceneLoaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/TestComponents.h"

namespace engine {
namespace {

using test::HookLog;
using ::testing::ElementsAre;

// Has no behavior of its own; it gives the type-based lookups something to find.
class Marker : public Component {
    QUIVER_COMPONENT(Marker)
};

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        // The log is a function-local static shared by all tests in the program, so entries from
        // an earlier test would shift the indices checked here.
        HookLog().clear();
        SceneManager& scenes = engine.Scenes();
        // Position in this list is the build index: Start is 0, Loader is 1 and Level1 is 2.
        scenes.SetBuildList({"scenes/Start.json", "scenes/Loader.json", "scenes/Level1.json"});
        for (const char* path : {"scenes/Start.json", "scenes/Loader.json", "scenes/Level1.json"}) {
            // Each builder makes a root named after its scene, such as "StartRoot", with a
            // Recorder on it, and below it a "child" holding a Marker.
            scenes.RegisterScene(path, [](Scene& scene, std::string&) {
                GameObject& root = scene.CreateGameObject(scene.Name() + "Root");
                root.AddComponent<test::Recorder>();
                scene.CreateGameObject("child", &root.GetTransform()).AddComponent<Marker>();
                return true;
            });
        }
        // Creates an object before failing, so a test can tell whether anything of a half-built
        // scene comes to life. It is left out of the build list and can be requested by path only.
        scenes.RegisterScene("scenes/Broken.json", [](Scene& scene, std::string& error) {
            scene.CreateGameObject("half built").AddComponent<test::Recorder>();
            error = "object \"half built\": field \"speed\" is not a number";
            return false;
        });
        scenes.SceneLoaded.Subscribe(nullptr, [this](Scene& scene) { loaded.push_back(scene.Name()); });
    }

    Engine engine;
    std::vector<std::string> loaded;
};

TEST_F(SceneManagerTest, LoadRunsAtTheStartOfTheNextFrame) {
    SceneManager& scenes = engine.Scenes();
    EXPECT_TRUE(scenes.LoadScene(0));
    EXPECT_TRUE(scenes.IsLoadPending());
    // The request alone changes nothing: the engine's initial scene stays active until the tick.
    EXPECT_EQ(scenes.ActiveSceneName(), "Untitled");
    engine.Tick();
    EXPECT_EQ(scenes.ActiveSceneName(), "Start");
    EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 0);
    EXPECT_THAT(loaded, ElementsAre("Start"));
    // Guards the indexing below. The same frame goes on to log per-frame hooks, so the size is a
    // lower bound and just the first three entries are compared.
    ASSERT_GE(HookLog().size(), 3u);
    EXPECT_EQ(HookLog()[0], "StartRoot.Awake");
    EXPECT_EQ(HookLog()[1], "StartRoot.OnEnable");
    EXPECT_EQ(HookLog()[2], "StartRoot.Start");
}

TEST_F(SceneManagerTest, LoadReplacesTheSceneAndKeepsPersistentObjects) {
    SceneManager& scenes = engine.Scenes();
    scenes.LoadScene(1);
    engine.Tick();
    GameObject* loaderRoot = scenes.FindGameObject("LoaderRoot");
    ASSERT_NE(loaderRoot, nullptr);
    GameObject* child = scenes.FindGameObject("LoaderRoot/child");
    DontDestroyOnLoad(*child);  // moves its root with it
    // A Ref turns false once its object is destroyed, so it can be tested after the load, when a
    // plain pointer could not be used.
    Ref<GameObject> kept(loaderRoot);
    EXPECT_EQ(&loaderRoot->GetScene(), &scenes.PersistentScene());
    GameObject& doomed = CreateGameObject("doomed");
    Ref<GameObject> doomedRef(&doomed);
    // Cleared so that entry 0 belongs to the coming load and not to the earlier frame.
    HookLog().clear();

    scenes.LoadScene("scenes/Level1.json");
    engine.Tick();
    EXPECT_EQ(scenes.ActiveSceneName(), "Level1");
    EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 2);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(doomedRef);
    EXPECT_NE(scenes.FindGameObject("Level1Root"), nullptr);
    // The persistent object runs on; the new scene's objects are created after the old ones go.
    EXPECT_THAT(HookLog(), ::testing::IsSupersetOf({"Level1Root.Awake", "LoaderRoot.Update"}));
    // Being first also shows that the load comes before the persistent object's hooks of that
    // frame.
    EXPECT_EQ(HookLog()[0], "Level1Root.Awake");

    std::vector<Marker*> markers;
    scenes.FindObjectsOfType(markers);
    // One Marker sits under Level1Root and one under LoaderRoot, which persisted together with its
    // child.
    EXPECT_EQ(markers.size(), 2u);  // the new scene's first, then the persistent scene's
    EXPECT_EQ(&markers[0]->GetGameObject().GetScene(), &scenes.ActiveScene());
}

TEST_F(SceneManagerTest, FailedLoadKeepsTheOldScene) {
    SceneManager& scenes = engine.Scenes();
    scenes.LoadScene(0);
    engine.Tick();
    HookLog().clear();
    scenes.LoadScene("scenes/Broken.json");
    engine.Tick();
    EXPECT_EQ(scenes.ActiveSceneName(), "Start");
    EXPECT_NE(scenes.FindGameObject("StartRoot"), nullptr);
    // The builder did create this object, but no Awake may run for a scene whose builder returned
    // false.
    EXPECT_THAT(HookLog(), ::testing::Not(::testing::Contains("half built.Awake")));

    // No builder is registered for this path; the load must leave the current scene as it is.
    scenes.LoadScene("scenes/Missing.json");
    engine.Tick();
    EXPECT_EQ(scenes.ActiveSceneName(), "Start");
    // Valid indices are 0 to 2, so these requests are refused at once through the return value,
    // without waiting for a tick.
    EXPECT_FALSE(scenes.LoadScene(7));
    EXPECT_FALSE(scenes.LoadScene(-1));
    // Neither of the failed loads may raise SceneLoaded.
    EXPECT_THAT(loaded, ElementsAre("Start"));
}

TEST_F(SceneManagerTest, LookupsSeeActiveObjectsInHierarchyOrder) {
    SceneManager& scenes = engine.Scenes();
    Scene& scene = scenes.ActiveScene();
    // The hierarchy is a with camera below it, then off, then b. Markers sit on camera, off and b,
    // so the expected order is camera before b, with off appearing only when inactive objects are
    // asked for.
    GameObject& a = scene.CreateGameObject("a");
    GameObject& camera = scene.CreateGameObject("camera", &a.GetTransform());
    camera.SetTag("MainCamera");
    camera.AddComponent<Marker>();
    GameObject& off = scene.CreateGameObject("off");
    off.AddComponent<Marker>();
    off.SetActive(false);
    GameObject& b = scene.CreateGameObject("b");
    b.AddComponent<Marker>();

    EXPECT_EQ(scenes.FindWithTag("MainCamera"), &camera);
    // A bare name finds an object below the root level too; camera is a child of a.
    EXPECT_EQ(scenes.FindGameObject("camera"), &camera);
    EXPECT_EQ(scenes.FindGameObject("off"), nullptr);
    EXPECT_EQ(scenes.FindFirstObjectOfType<Marker>(), camera.GetComponent<Marker>());
    std::vector<Marker*> markers;
    scenes.FindObjectsOfType(markers);
    EXPECT_THAT(markers, ElementsAre(camera.GetComponent<Marker>(), b.GetComponent<Marker>()));
    // The same vector is passed again while it holds two entries. A result of 3 and not 5 shows
    // that the lookup replaces the contents instead of appending.
    scenes.FindObjectsOfType(markers, true);
    EXPECT_EQ(markers.size(), 3u);

    std::vector<Marker*> inChildren;
    a.GetComponentsInChildren(inChildren);
    EXPECT_THAT(inChildren, ElementsAre(camera.GetComponent<Marker>()));
    camera.SetActive(false);
    a.GetComponentsInChildren(inChildren);
    EXPECT_TRUE(inChildren.empty());
    a.GetComponentsInChildren(inChildren, true);
    EXPECT_EQ(inChildren.size(), 1u);
    // The search starts at the object itself, so it returns camera's own Transform and not that of
    // a, even though camera is inactive by now.
    EXPECT_EQ(camera.GetComponentInParent<Transform>(), &camera.GetTransform());
}

}  // namespace
}  // namespace engine
