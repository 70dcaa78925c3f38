#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/SceneObjects.h"
#include "tests/engine/HeapCount.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> g_calls;

struct Listener {
    std::string name;
    Event<int>* event = nullptr;
    Listener* other = nullptr;

    void Record(int value) { g_calls.push_back(name + ":" + std::to_string(value)); }
    void RemoveOther(int value) {
        Record(value);
        event->Unsubscribe<&Listener::Record>(other);
    }
    void AddOther(int value) {
        Record(value);
        event->Subscribe<&Listener::Record>(other);
    }
    void RaiseAgain(int value) {
        Record(value);
        if (value > 0) {
            event->Raise(value - 1);
        }
    }
};

class Listening : public Component {
    QUIVER_COMPONENT(Listening)

public:
    void Record(int value) { g_calls.push_back("component:" + std::to_string(value)); }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }

    Event<int> event;
    Listener a{"a", &event};
    Listener b{"b", &event};
    Listener c{"c", &event};
};

TEST_F(EventTest, RaisingWithoutSubscribersDoesNothing) {
    event.Raise(1);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST_F(EventTest, CallsInSubscriptionOrderWithDuplicates) {
    event.Subscribe<&Listener::Record>(&b);
    event.Subscribe<&Listener::Record>(&a);
    event.Subscribe<&Listener::Record>(&b);
    event.Subscribe(nullptr, [](int value) { g_calls.push_back("lambda:" + std::to_string(value)); });
    event.Raise(7);
    EXPECT_THAT(g_calls, ElementsAre("b:7", "a:7", "b:7", "lambda:7"));
}

TEST_F(EventTest, UnsubscribeRemovesTheLatestMatchingSubscription) {
    event.Subscribe<&Listener::Record>(&a);
    event.Subscribe<&Listener::Record>(&b);
    event.Subscribe<&Listener::Record>(&a);
    event.Subscribe<&Listener::RaiseAgain>(&a);  // same instance, other method: a different identity
    event.Unsubscribe<&Listener::Record>(&a);
    event.Unsubscribe<&Listener::Record>(&c);  // never subscribed: nothing happens
    event.Raise(0);
    EXPECT_THAT(g_calls, ElementsAre("a:0", "b:0", "a:0"));
}

TEST_F(EventTest, ListIsSnapshottedWhenTheRaiseStarts) {
    // a removes c during the raise: c is still called by this raise, by no later one.
    a.other = &c;
    b.other = &c;
    event.Subscribe<&Listener::RemoveOther>(&a);
    event.Subscribe<&Listener::AddOther>(&b);  // adds c again: called from the next raise on
    event.Subscribe<&Listener::Record>(&c);
    event.Raise(1);
    EXPECT_THAT(g_calls, ElementsAre("a:1", "b:1", "c:1"));
    g_calls.clear();
    event.Raise(2);
    EXPECT_THAT(g_calls, ElementsAre("a:2", "b:2", "c:2"));
    EXPECT_EQ(event.SubscriberCount(), 3u);
}

TEST_F(EventTest, SubscriberCanRemoveItselfDuringARaise) {
    a.other = &a;
    event.Subscribe<&Listener::RemoveOther>(&a);
    event.Subscribe<&Listener::Record>(&a);
    event.Unsubscribe<&Listener::Record>(&a);
    event.Subscribe<&Listener::Record>(&b);
    event.Raise(1);
    event.Raise(2);
    EXPECT_THAT(g_calls, ElementsAre("a:1", "b:1", "a:2", "b:2"));
}

TEST_F(EventTest, ReentrantRaisesNest) {
    event.Subscribe<&Listener::RaiseAgain>(&a);
    event.Subscribe<&Listener::Record>(&b);
    event.Raise(2);
    EXPECT_THAT(g_calls, ElementsAre("a:2", "a:1", "a:0", "b:0", "b:1", "b:2"));
}

TEST_F(EventTest, RemovalInsideANestedRaiseStillReachesTheOuterOne) {
    struct Nester {
        Event<int>* event;
        Listener* target;
        void Handle(int value) {
            if (value == 1) {
                event->Raise(0);
            } else {
                event->Unsubscribe<&Listener::Record>(target);
            }
        }
    } nester{&event, &b};
    event.Subscribe<&Nester::Handle>(&nester);
    event.Subscribe<&Listener::Record>(&b);
    event.Raise(1);
    // The inner raise began before the removal, so it calls b; the outer one did too.
    EXPECT_THAT(g_calls, ElementsAre("b:0", "b:1"));
    g_calls.clear();
    event.Raise(1);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventTest, DestroyedComponentIsSkipped) {
    Engine engine;
    GameObject& object = engine.Scenes().ActiveScene().CreateGameObject("listener");
    Listening& listening = object.AddComponent<Listening>();
    event.Subscribe<&Listening::Record>(&listening);
    event.Subscribe(&listening, [](int) { g_calls.push_back("owned lambda"); });
    const SubscriptionToken token = event.Subscribe(nullptr, [](int) { g_calls.push_back("free lambda"); });
    event.Raise(1);
    Destroy(&object);
    event.Raise(2);  // destroy is deferred: still called this frame
    engine.Tick();
    event.Raise(3);
    event.Unsubscribe(token);
    event.Raise(4);
    EXPECT_THAT(g_calls, ElementsAre("component:1", "owned lambda", "free lambda", "component:2", "owned lambda",
                                     "free lambda", "free lambda"));
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

// An event that is never raised (the hero's death, to which every enemy of a wave subscribes)
// still lets go of the subscriptions of destroyed objects: subscribers made and destroyed in play
// take no heap memory once two have come and gone (a new subscription is made before the list
// drops the lapsed one), however many follow.
TEST_F(EventTest, SubscriptionsOfDestroyedObjectsAreGivenBackWithoutARaise) {
    if (!ObjectPool::Reuses()) {
        GTEST_SKIP() << "no reuse under AddressSanitizer";
    }
    Engine engine;
    const auto subscriberComesAndGoes = [&] {
        GameObject& object = engine.Scenes().ActiveScene().CreateGameObject("listener");
        event.Subscribe<&Listening::Record>(&object.AddComponent<Listening>());
        Destroy(&object);
        engine.Tick();
    };
    subscriberComesAndGoes();
    subscriberComesAndGoes();
    EXPECT_EQ(test::AllocationsDuring([&] {
                  for (int subscriber = 0; subscriber < 100; ++subscriber) {
                      subscriberComesAndGoes();
                  }
              }),
              0);
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

}  // namespace
}  // namespace engine
