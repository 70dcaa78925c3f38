#pragma once

// Finds the collider pairs that began touching in a step and delivers OnCollisionEnter and
// OnTriggerEnter for them once the step is over. Internal to engine/physics.

#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

namespace engine {

class Collider;
class GameObject;

class ContactTracker {
public:
    // Points this close count as touching, so that a body resting on another does not flicker
    // between touching and apart.
    static constexpr float TOUCH_DISTANCE = 0.01f;
    static constexpr size_t MAX_POINTS_PER_CONTACT = 8;

    ContactTracker();

    // After a step: the pairs touching now, and an event for each that was not touching before.
    void Gather(btDispatcher& dispatcher);
    // Calls the hooks of both sides for each new pair, in the colliders' creation order.
    void Deliver();
    // Forgets every pair (the world is going away).
    void Clear();

    size_t TouchingPairCount() const { return _previous.size(); }

private:
    struct PairKey {
        uint64_t first = 0;
        uint64_t second = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    // A collider pair touching within one manifold; a manifold between two single-collider
    // objects holds one pair, so most manifolds make one touch however many points they have.
    struct Touch {
        PairKey key;
        Collider* a = nullptr;  // The collider with the lower sequence.
        Collider* b = nullptr;
        const btPersistentManifold* manifold = nullptr;
        uint32_t manifoldIndex = 0;
        // Every touching point of the manifold is this pair's (no compound on either side).
        bool wholeManifold = false;
        bool aOnBody0 = false;  // Which side of the manifold `a` is on.
    };
    struct Event {
        ObjectHandle a;
        ObjectHandle b;
        glm::vec3 relativeVelocity{0.0f};
        uint32_t firstPoint = 0;
        uint32_t pointCount = 0;
        bool trigger = false;
    };

    void AddManifold(const btPersistentManifold& manifold, uint32_t manifoldIndex);
    void AddTouch(const btPersistentManifold& manifold, uint32_t manifoldIndex, Collider* collider0,
                  Collider* collider1, bool wholeManifold);
    // Adds the event for the new pair whose touches are [first, end).
    void AddEvent(size_t first, size_t end);
    void DeliverEvent(const Event& event);
    void DeliverCollision(Collider& self, Collider& other, const Collision& collision);
    void DeliverTrigger(Collider& self, Collider& other);

    std::vector<Touch> _touches;
    std::vector<PairKey> _previous;
    std::vector<PairKey> _current;
    std::vector<Event> _events;
    std::vector<ContactPoint> _points;
    std::vector<ContactPoint> _flipped;
};

}  // namespace engine
