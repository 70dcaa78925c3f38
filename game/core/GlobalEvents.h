#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Event.h"

// The common base of every channel, so they can be listed together.
class GlobalEventsBase {
public:
    virtual ~GlobalEventsBase() = default;
};

// Every channel that has had a first subscriber, each once, in the order they got one.
class GlobalEventsMaitenance {
public:
    static void RegisterNewEventSystem(GlobalEventsBase* eventSystem) {
        std::vector<GlobalEventsBase*>& channels = List();
        if (std::find(channels.begin(), channels.end(), eventSystem) == channels.end()) {
            channels.push_back(eventSystem);
        }
    }
    static const std::vector<GlobalEventsBase*>& GlobalEvents() { return List(); }

private:
    static std::vector<GlobalEventsBase*>& List() {
        static std::vector<GlobalEventsBase*> channels;
        return channels;
    }
};

// A broadcast channel per event-data type T, made on first use and never destroyed. The levels
// talk through component events instead; this serves code that needs a channel with no owner.
template <typename T>
class GlobalEvents final : public GlobalEventsBase {
public:
    static GlobalEvents& EventSystemInstance() {
        static GlobalEvents channel;
        return channel;
    }

    // Subscribe to Happened.
    template <auto Method, typename C>
    static void Subscribe(C* instance) {
        GlobalEvents& channel = EventSystemInstance();
        if (channel._happened.SubscriberCount() == 0) {
            GlobalEventsMaitenance::RegisterNewEventSystem(&channel);
        }
        channel._happened.template Subscribe<Method>(instance);
    }
    template <auto Method, typename C>
    static void Unsubscribe(C* instance) {
        EventSystemInstance()._happened.template Unsubscribe<Method>(instance);
    }

    static void Call(const T& eventData) { EventSystemInstance().SafeCall(eventData); }
    // Does nothing when nobody listens.
    void SafeCall(const T& eventData) { _happened.Raise(eventData); }

private:
    GlobalEvents() = default;

    engine::Event<const T&> _happened;
};
