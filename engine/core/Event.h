#pragma once

#include <cstdint>
#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectPool.h"

namespace engine {

// Identifies a lambda subscription, for unsubscribing it.
struct SubscriptionToken {
    uint64_t id = 0;
    bool IsSet() const { return id != 0; }
};

// A typed multicast event, a public member named as the game names it (OnDead, ToFightingStance).
// Raising calls the subscribers synchronously in subscription order. The list is snapshotted when
// a raise starts: subscribers added during it are called from the next raise on, and subscribers
// removed during it are still called by it (but by no raise started later). Raises may nest.
// Subscribing twice means being called twice; unsubscribing removes the latest such subscription.
// A subscriber whose owning object has been destroyed is skipped and dropped.
//
//   OnDead.Subscribe<&Wave::OnAggressorDead>(this);
//   OnDead.Unsubscribe<&Wave::OnAggressorDead>(this);
//   auto token = OnDead.Subscribe(this, [](Aggressor& who) { ... });
template <typename... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Calls (instance->*Method)(args...). When C is an engine Object the subscription lapses with it.
    template <auto Method, typename C>
    void Subscribe(C* instance) {
        auto entry = std::make_unique<Entry>();
        entry->instance = instance;
        entry->call = [](Entry& self, Args... args) { (static_cast<C*>(self.instance)->*Method)(args...); };
        entry->identity = reinterpret_cast<const void*>(&MethodTag<Method>::tag);
        if constexpr (std::is_base_of_v<Object, C>) {
            entry->owner = static_cast<const Object*>(instance)->Handle();
        }
        Add(std::move(entry));
    }

    template <auto Method, typename C>
    void Unsubscribe(C* instance) {
        RemoveLast([instance](const Entry& entry) {
            return entry.instance == instance && entry.identity == reinterpret_cast<const void*>(&MethodTag<Method>::tag);
        });
    }

    // Calls `function(args...)`; lapses when `owner` (if not null) is destroyed.
    template <typename F>
    SubscriptionToken Subscribe(const Object* owner, F&& function) {
        auto entry = std::make_unique<Entry>();
        entry->function = std::function<void(Args...)>(std::forward<F>(function));
        entry->call = [](Entry& self, Args... args) { self.function(args...); };
        if (owner != nullptr) {
            entry->owner = owner->Handle();
        }
        entry->token = ++_lastToken;
        const SubscriptionToken token{entry->token};
        Add(std::move(entry));
        return token;
    }

    void Unsubscribe(SubscriptionToken token) {
        if (token.IsSet()) {
            RemoveLast([token](const Entry& entry) { return entry.token == token.id; });
        }
    }

    void Raise(Args... args) {
        const size_t count = _entries.size();
        if (count == 0) {
            return;
        }
        const uint64_t raise = ++_raiseCounter;
        ++_raiseDepth;
        for (size_t i = 0; i < count; ++i) {
            Entry& entry = *_entries[i];
            if (entry.removedAtRaise != 0 && entry.removedAtRaise < raise) {
                continue;
            }
            if (entry.owner.generation != 0 && !Object::IsAlive(entry.owner)) {
                MarkRemoved(entry);
                continue;
            }
            entry.call(entry, args...);
        }
        if (--_raiseDepth == 0) {
            Compact();
        }
    }

    void operator()(Args... args) { Raise(args...); }

    // Live subscriptions.
    size_t SubscriberCount() const {
        size_t count = 0;
        for (const auto& entry : _entries) {
            count += entry->removedAtRaise == 0 && (entry->owner.generation == 0 || Object::IsAlive(entry->owner));
        }
        return count;
    }

    void Clear() {
        for (auto& entry : _entries) {
            MarkRemoved(*entry);
        }
        if (_raiseDepth == 0) {
            Compact();
        }
    }

private:
    template <auto Method>
    struct MethodTag {
        static constexpr char tag = 0;
    };

    // Pooled, as the list is: subscriptions a copy makes in play take the blocks of those the
    // destroyed one dropped.
    struct Entry {
        static void* operator new(size_t size) { return ObjectPool::Allocate(size); }
        static void operator delete(void* block, size_t size) { ObjectPool::Free(block, size); }

        void* instance = nullptr;
        const void* identity = nullptr;
        uint64_t token = 0;
        ObjectHandle owner;
        // 0 while subscribed; else the number of the latest raise begun when it was removed.
        uint64_t removedAtRaise = 0;
        void (*call)(Entry& self, Args... args) = nullptr;
        std::function<void(Args...)> function;
    };

    void Add(std::unique_ptr<Entry> entry) {
        // Before the list grows, drop the subscribers whose owners are gone: an event that is
        // seldom raised (the hero's death) would otherwise keep an entry for every enemy that
        // ever subscribed to it.
        if (_raiseDepth == 0 && _entries.size() == _entries.capacity()) {
            Compact();
        }
        _entries.push_back(std::move(entry));
    }

    void MarkRemoved(Entry& entry) {
        if (entry.removedAtRaise == 0) {
            // Raises already running keep calling it; any raise begun later skips it.
            entry.removedAtRaise = _raiseCounter == 0 ? 1 : _raiseCounter;
        }
    }

    template <typename Match>
    void RemoveLast(Match match) {
        for (size_t i = _entries.size(); i-- > 0;) {
            Entry& entry = *_entries[i];
            if (entry.removedAtRaise == 0 && match(entry)) {
                MarkRemoved(entry);
                if (_raiseDepth == 0) {
                    Compact();
                }
                return;
            }
        }
    }

    void Compact() {
        std::erase_if(_entries, [](const std::unique_ptr<Entry>& entry) {
            return entry->removedAtRaise != 0 || (entry->owner.generation != 0 && !Object::IsAlive(entry->owner));
        });
    }

    std::vector<std::unique_ptr<Entry>, PoolAllocator<std::unique_ptr<Entry>>> _entries;
    uint64_t _raiseCounter = 0;
    uint64_t _lastToken = 0;
    int _raiseDepth = 0;
};

}  // namespace engine
