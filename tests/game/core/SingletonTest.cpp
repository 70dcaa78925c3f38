/*
 * Checks how singleton components are found, created and carried across scene loads, and how typed
 * global events reach their listeners. The fixture registers one scene with a Lonely in it and one
 * empty scene. The singleton tests ask for an instance or load scenes and tick, then check which
 * object they got and which scene owns it. The last test runs without the fixture, on the static
 * event channel for Ping.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/core/DontDestroyOnLoad.h"
#include "game/core/GameLoop.h"
#include "game/core/GlobalEvents.h"
#include "tests/game/GameTestSupport.h"

namespace {

class Lonely : public Singleton<Lonely> {
    QUIVER_COMPONENT(Lonely)
};

// Despite the name of its second base, a created instance of this type is kept across loads: it
// lives in the persistent scene.
class Lasting : public Singleton<Lasting>, public IDestroyOnLoad {
    QUIVER_COMPONENT(Lasting)
};

class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() {
        engine::SceneManager& scenes = run.engine.Scenes();
        scenes.RegisterScene("with", [](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("placed").AddComponent<Lonely>();
            return true;
        });
        scenes.RegisterScene("without", [](engine::Scene&, std::string&) { return true; });
    }

    game::test::TracedEngine run;
};

TEST_F(SingletonTest, MissingInstanceIsCreatedOnceOnANamedObject) {
    Lonely* first = Lonely::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().Name(), "[SINGLETON]Lonely");
    EXPECT_EQ(Lonely::Instance(), first);
    EXPECT_TRUE(Lonely::IsInitialize());
    // A single root shows that the repeated Instance() calls made no second object.
    EXPECT_EQ(run.engine.Scenes().ActiveScene().RootCount(), 1u);
}

TEST_F(SingletonTest, AfterASceneLoadTheNewScenesCopyIsFound) {
    run.engine.Scenes().LoadScene("with");
    run.engine.Tick();
    Lonely* placed = Lonely::Instance();
    EXPECT_EQ(placed->GetGameObject().Name(), "placed");
    // Loading the same scene again replaces the object that placed points to, so that pointer must
    // not be used from here on.
    run.engine.Scenes().LoadScene("with");
    run.engine.Tick();
    Lonely* again = Lonely::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(engine::Ref<Lonely>(again), engine::Ref<Lonely>(nullptr));
    EXPECT_EQ(&again->GetGameObject().GetScene(), &run.engine.Scenes().ActiveScene());
}

TEST_F(SingletonTest, CreatedDestroyOnLoadTypesSurviveLoads) {
    Lasting* lasting = Lasting::Instance();
    // This scene holds no Lasting, so the instance found afterwards has to be the one made before
    // the load.
    run.engine.Scenes().LoadScene("without");
    run.engine.Tick();
    EXPECT_EQ(Lasting::Instance(), lasting);
    EXPECT_EQ(&lasting->GetGameObject().GetScene(), &run.engine.Scenes().PersistentScene());
}

TEST_F(SingletonTest, OnlyTheFirstDontDestroyOnLoadCopySurvives) {
    run.engine.Scenes().RegisterScene("keeper", [](engine::Scene& scene, std::string&) {
        scene.CreateGameObject("keeper").AddComponent<Morrowfin::Scripts::DontDestroyOnLoad>();
        return true;
    });
    run.engine.Scenes().LoadScene("keeper");
    run.engine.Tick();
    // The first keeper has moved to the persistent scene by now, so this load brings in a second
    // copy that has to give way.
    run.engine.Scenes().LoadScene("keeper");
    run.engine.Tick();
    // One more frame lets the removal of the surplus copy finish before the count.
    run.engine.Tick();
    std::vector<Morrowfin::Scripts::DontDestroyOnLoad*> keepers;
    run.engine.Scenes().FindObjectsOfType(keepers, true);
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(&keepers[0]->GetGameObject().GetScene(), &run.engine.Scenes().PersistentScene());
}

struct Ping {
    int value;
};

struct PingListener {
    int total = 0;
    void OnPing(const Ping& ping) { total += ping.value; }
};

TEST(GlobalEvents, ChannelIsRegisteredOnceAndCallsWithoutListenersAreHarmless) {
    // Nobody listens yet, so this 1 is lost and the total becomes 2 + 3 = 5.
    GlobalEvents<Ping>::Call({1});
    PingListener listener;
    GlobalEvents<Ping>::Subscribe<&PingListener::OnPing>(&listener);
    GlobalEvents<Ping>::Call({2});
    GlobalEvents<Ping>::Unsubscribe<&PingListener::OnPing>(&listener);
    // Subscribing again after leaving must restore delivery without entering the channel in the
    // global list a second time.
    GlobalEvents<Ping>::Subscribe<&PingListener::OnPing>(&listener);
    GlobalEvents<Ping>::Call({3});
    EXPECT_EQ(listener.total, 5);
    int registered = 0;
    for (GlobalEventsBase* channel : GlobalEventsMaitenance::GlobalEvents()) {
        registered += channel == &GlobalEvents<Ping>::EventSystemInstance();
    }
    EXPECT_EQ(registered, 1);
    // The channel outlives this test while the listener is a local, so leaving it subscribed would
    // keep a dangling pointer.
    GlobalEvents<Ping>::Unsubscribe<&PingListener::OnPing>(&listener);
}

}  // namespace
