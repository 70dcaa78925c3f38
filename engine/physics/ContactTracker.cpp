/*
 * Turns Bullet's contact manifolds into one enter event per newly touching collider pair. Gather
 * collects touches from the manifolds, sorts them by pair, compares the pairs with those of the
 * previous step and records events with their contact points. Deliver then resolves the stored
 * handles and calls the hooks on both sides. Gather must run before Deliver, and the point buffer
 * must stay unchanged between them, since events refer to ranges in it.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

constexpr size_t RESERVE_TOUCHES = 1024;
constexpr size_t RESERVE_EVENTS = 256;

using bullet::ToGlm;

// The body whose velocity a collider moves with.
const PhysicsBody* MovingBodyOf(const Collider& collider, const PhysicsBody& holder) {
    // A holder without a rigidbody can still belong to one, as a trigger that sits in the world as
    // its own object does. Null means that nothing moves this collider.
    if (holder.rigidbody != nullptr) {
        return &holder;
    }
    const Rigidbody* attached = collider.AttachedRigidbody();
    return attached ? attached->Body() : nullptr;
}

glm::vec3 PreStepVelocity(const PhysicsBody* body) {
    if (body == nullptr) {
        return glm::vec3(0.0f);
    }
    // The step leaves a kinematic body's velocity as it set it from the body's move.
    return ToGlm(body->body->isKinematicObject() ? body->body->getLinearVelocity() : body->preStepVelocity);
}

// The object a contact names: that of the collider's body, or the collider's own.
GameObject& ContactObject(const Collider& collider) {
    const Rigidbody* body = collider.AttachedRigidbody();
    return body ? body->GetGameObject() : collider.GetGameObject();
}

Collider* LiveCollider(ObjectHandle handle) {
    auto* collider = static_cast<Collider*>(Object::Resolve(handle));
    // Callbacks that ran earlier may have destroyed or disabled the collider, so both cases come
    // back as null.
    return collider != nullptr && collider->IsActiveAndEnabled() ? collider : nullptr;
}

// The collider a manifold point touches on one side.
Collider* PointCollider(const PhysicsBody& body, int partId, int index) {
    // With part id -1 Bullet's index is the child of a compound. Any other part id makes the index
    // something else, such as a mesh triangle, so -1 is passed in its place.
    return body.ColliderAt(partId == -1 ? index : -1);
}

bool HasOneCollider(const PhysicsBody& body) {
    return body.solo != nullptr || body.colliders.size() == 1;
}

// A point of `manifold` seen from `self`, the collider on side 0 when `selfIsBody0`.
ContactPoint PointSeenFrom(const btManifoldPoint& point, bool selfIsBody0, Collider* self, Collider* other) {
    ContactPoint seen;
    // Bullet's normal points from body 1 towards body 0.
    const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
    seen.normal = selfIsBody0 ? normal : -normal;
    seen.point = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));
    seen.separation = point.getDistance();
    seen.thisCollider = self;
    seen.otherCollider = other;
    return seen;
}

}  // namespace

ContactTracker::ContactTracker() {
    _touches.reserve(RESERVE_TOUCHES);
    _previous.reserve(RESERVE_TOUCHES);
    _current.reserve(RESERVE_TOUCHES);
    _events.reserve(RESERVE_EVENTS);
    // Room for four points per reserved event; this is a starting capacity, not a limit.
    _points.reserve(RESERVE_EVENTS * 4);
    _flipped.reserve(MAX_POINTS_PER_CONTACT);
}

void ContactTracker::Clear() {
    _touches.clear();
    _previous.clear();
    _current.clear();
    _events.clear();
    _points.clear();
}

void ContactTracker::AddTouch(const btPersistentManifold& manifold, uint32_t manifoldIndex, Collider* collider0,
                              Collider* collider1, bool wholeManifold) {
    if (collider0 == nullptr || collider1 == nullptr || collider0 == collider1) {
        return;
    }
    const PhysicsBody& body0 = *BodyOf(manifold.getBody0());
    const PhysicsBody& body1 = *BodyOf(manifold.getBody1());
    // Two colliders that no body moves make no touch, even when one of them is a trigger.
    if (MovingBodyOf(*collider0, body0) == nullptr && MovingBodyOf(*collider1, body1) == nullptr) {
        return;
    }
    // Ordering by sequence gives a pair the same key whichever way round Bullet stores its bodies.
    // If collider0 has sequence 7 and collider1 has 3, a is collider1, the key is {3, 7} and
    // aOnBody0 is false.
    const bool swap = collider1->Sequence() < collider0->Sequence();
    Touch& touch = _touches.emplace_back();
    touch.a = swap ? collider1 : collider0;
    touch.b = swap ? collider0 : collider1;
    touch.key = {touch.a->Sequence(), touch.b->Sequence()};
    touch.manifold = &manifold;
    touch.manifoldIndex = manifoldIndex;
    touch.wholeManifold = wholeManifold;
    touch.aOnBody0 = !swap;
}

void ContactTracker::AddManifold(const btPersistentManifold& manifold, uint32_t manifoldIndex) {
    const PhysicsBody* body0 = BodyOf(manifold.getBody0());
    const PhysicsBody* body1 = BodyOf(manifold.getBody1());
    if (body0 == nullptr || body1 == nullptr) {
        return;
    }
    const bool whole = HasOneCollider(*body0) && HasOneCollider(*body1);
    const Touch* lastOfManifold = nullptr;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        if (point.getDistance() > TOUCH_DISTANCE) {
            continue;
        }
        Collider* collider0 = PointCollider(*body0, point.m_partId0, point.m_index0);
        Collider* collider1 = PointCollider(*body1, point.m_partId1, point.m_index1);
        // Points of one pair follow each other in a manifold more often than not: one touch each.
        if (lastOfManifold != nullptr && ((lastOfManifold->a == collider0 && lastOfManifold->b == collider1) ||
                                          (lastOfManifold->a == collider1 && lastOfManifold->b == collider0))) {
            continue;
        }
        const size_t before = _touches.size();
        AddTouch(manifold, manifoldIndex, collider0, collider1, whole);
        // This points into _touches, which may reallocate when it grows. It is set again after
        // each AddTouch and before its next use, so it does not dangle. A refused touch leaves it
        // null.
        lastOfManifold = _touches.size() > before ? &_touches.back() : nullptr;
        // With one collider on each side the remaining points belong to the same pair, so the
        // first touching point settles the manifold.
        if (whole) {
            return;
        }
    }
}

void ContactTracker::Gather(btDispatcher& dispatcher) {
    _touches.clear();
    _current.clear();
    _events.clear();
    _points.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        AddManifold(*dispatcher.getManifoldByIndexInternal(i), static_cast<uint32_t>(i));
    }
    // Sorting by key puts a pair's touches side by side and makes the event order independent of
    // Bullet's manifold order. The index tie-break keeps touches from one manifold adjacent, which
    // AddEvent relies on to skip repeats.
    std::sort(_touches.begin(), _touches.end(), [](const Touch& x, const Touch& y) {
        return x.key != y.key ? x.key < y.key : x.manifoldIndex < y.manifoldIndex;
    });
    for (size_t i = 0; i < _touches.size();) {
        size_t end = i + 1;
        while (end < _touches.size() && _touches[end].key == _touches[i].key) {
            ++end;
        }
        // Keys are pushed once per run in ascending order, so the list is already sorted for the
        // next step's binary search.
        _current.push_back(_touches[i].key);
        if (!std::binary_search(_previous.begin(), _previous.end(), _touches[i].key)) {
            AddEvent(i, end);
        }
        i = end;
    }
    // The pairs touching now become the baseline for the next step. The old list is cleared at the
    // next Gather, and both vectors keep their capacity.
    std::swap(_previous, _current);
}

void ContactTracker::AddEvent(size_t first, size_t end) {
    const Touch& pair = _touches[first];
    Event& event = _events.emplace_back();
    // Handles are stored instead of pointers because a callback for an earlier event can destroy
    // these colliders before this one is delivered.
    event.a = pair.a->Handle();
    event.b = pair.b->Handle();
    event.trigger = pair.a->IsTrigger() || pair.b->IsTrigger();
    const PhysicsBody& body0 = *BodyOf(pair.manifold->getBody0());
    const PhysicsBody& body1 = *BodyOf(pair.manifold->getBody1());
    const glm::vec3 velocityA = PreStepVelocity(MovingBodyOf(*pair.a, pair.aOnBody0 ? body0 : body1));
    const glm::vec3 velocityB = PreStepVelocity(MovingBodyOf(*pair.b, pair.aOnBody0 ? body1 : body0));
    // Seen from a: if a falls at (0, -3, 0) onto a static b, the result is (0, 3, 0). The reverse
    // delivery negates it.
    event.relativeVelocity = velocityB - velocityA;

    // The pair's touching points from each of its manifolds once, deepest first, seen from a.
    event.firstPoint = static_cast<uint32_t>(_points.size());
    for (size_t t = first; t < end; ++t) {
        const Touch& touch = _touches[t];
        // When a compound's points alternate between pairs, one manifold can hold several touches
        // of the same pair. The first already walks all of its points, so the repeats would add
        // duplicates.
        if (t > first && touch.manifold == _touches[t - 1].manifold) {
            continue;
        }
        const btPersistentManifold& manifold = *touch.manifold;
        const Collider* on0 = touch.aOnBody0 ? touch.a : touch.b;
        const Collider* on1 = touch.aOnBody0 ? touch.b : touch.a;
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            if (point.getDistance() > TOUCH_DISTANCE) {
                continue;
            }
            // A compound's manifold can mix points of several pairs; keep those whose colliders
            // match on both sides.
            if (!touch.wholeManifold &&
                (PointCollider(*BodyOf(manifold.getBody0()), point.m_partId0, point.m_index0) != on0 ||
                 PointCollider(*BodyOf(manifold.getBody1()), point.m_partId1, point.m_index1) != on1)) {
                continue;
            }
            _points.push_back(PointSeenFrom(point, touch.aOnBody0, touch.a, touch.b));
        }
    }
    // Sorts just this event's tail of the shared buffer, leaving the ranges of earlier events
    // intact.
    std::sort(_points.begin() + event.firstPoint, _points.end(),
              [](const ContactPoint& x, const ContactPoint& y) { return x.separation < y.separation; });
    // Trimming after the sort keeps the deepest points: of 11, the three with the largest
    // separation go.
    if (_points.size() - event.firstPoint > MAX_POINTS_PER_CONTACT) {
        _points.resize(event.firstPoint + MAX_POINTS_PER_CONTACT);
    }
    event.pointCount = static_cast<uint32_t>(_points.size()) - event.firstPoint;
}

void ContactTracker::Deliver() {
    // Callbacks never run a step, so the event list stays as it is while they run.
    for (const Event& event : _events) {
        DeliverEvent(event);
    }
    _events.clear();
}

void ContactTracker::DeliverEvent(const Event& event) {
    Collider* a = LiveCollider(event.a);
    Collider* b = LiveCollider(event.b);
    if (a == nullptr || b == nullptr) {
        return;
    }
    if (event.trigger) {
        DeliverTrigger(*a, *b);
        // The first side's hooks may have removed either collider, so both are resolved again
        // before the second side is called.
        if ((a = LiveCollider(event.a)) != nullptr && (b = LiveCollider(event.b)) != nullptr) {
            DeliverTrigger(*b, *a);
        }
        return;
    }
    // The span is made now, from an offset, because _points could still reallocate while Gather
    // was adding events.
    const std::span<const ContactPoint> points(_points.data() + event.firstPoint, event.pointCount);
    Collision collision{b, b->AttachedRigidbody(), &ContactObject(*b), event.relativeVelocity, points};
    DeliverCollision(*a, *b, collision);
    if ((a = LiveCollider(event.a)) == nullptr || (b = LiveCollider(event.b)) == nullptr) {
        return;
    }
    _flipped.clear();
    // Points are copied by value, so the originals stay as seen from a. Position and separation
    // are the same from both sides; only the normal and the collider roles flip.
    for (ContactPoint point : points) {
        point.normal = -point.normal;
        std::swap(point.thisCollider, point.otherCollider);
        _flipped.push_back(point);
    }
    Collision reverse{a, a->AttachedRigidbody(), &ContactObject(*a), -event.relativeVelocity, _flipped};
    DeliverCollision(*b, *a, reverse);
}

void ContactTracker::DeliverCollision(Collider& self, Collider& other, const Collision& collision) {
    GameObject& object = ContactObject(self);
    // The count is read again on each pass because a hook may add or remove components. Delivery
    // stops once the receiving object goes inactive or the other collider is disabled.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        if (!object.ActiveInHierarchy() || !other.IsActiveAndEnabled()) {
            return;
        }
        Component& component = object.GetComponentAt(i);
        if (component.Enabled()) {
            detail::ComponentAccess::CallOnCollisionEnter(component, collision);
        }
    }
}

void ContactTracker::DeliverTrigger(Collider& self, Collider& other) {
    GameObject& own = self.GetGameObject();
    GameObject& bodyObject = ContactObject(self);
    // A trigger reports to its own object and then to its body's object. The second entry is null
    // when they are the same, so no component is called twice for one event.
    GameObject* receivers[2] = {&own, &bodyObject != &own ? &bodyObject : nullptr};
    for (GameObject* object : receivers) {
        for (size_t i = 0; object != nullptr && i < object->ComponentCount(); ++i) {
            if (!object->ActiveInHierarchy() || !other.IsActiveAndEnabled()) {
                // Returning instead of breaking also skips the body's object when the collider's
                // own object has gone inactive.
                return;
            }
            Component& component = object->GetComponentAt(i);
            if (component.Enabled()) {
                detail::ComponentAccess::CallOnTriggerEnter(component, other);
            }
        }
    }
}

}  // namespace engine
