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
    if (holder.rigidbody != nullptr) {
        return &holder;
    }
    const Rigidbody* attached = collider.AttachedRigidbody();
    return attached ? attached->Body() : nullptr;
}

glm::vec3 PreStepVelocity(const PhysicsBody* body) {
    return body ? ToGlm(body->preStepVelocity) : glm::vec3(0.0f);
}

// The object a contact names: that of the collider's body, or the collider's own.
GameObject& ContactObject(const Collider& collider) {
    const Rigidbody* body = collider.AttachedRigidbody();
    return body ? body->GetGameObject() : collider.GetGameObject();
}

Collider* LiveCollider(ObjectHandle handle) {
    auto* collider = static_cast<Collider*>(Object::Resolve(handle));
    return collider != nullptr && collider->IsActiveAndEnabled() ? collider : nullptr;
}

}  // namespace

ContactTracker::ContactTracker() {
    _touches.reserve(RESERVE_TOUCHES);
    _previous.reserve(RESERVE_TOUCHES);
    _current.reserve(RESERVE_TOUCHES);
    _events.reserve(RESERVE_EVENTS);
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

void ContactTracker::AddTouch(const btPersistentManifold& manifold, const btManifoldPoint& point) {
    const PhysicsBody* body0 = BodyOf(manifold.getBody0());
    const PhysicsBody* body1 = BodyOf(manifold.getBody1());
    Collider* collider0 = body0->ColliderAt(point.m_partId0 == -1 ? point.m_index0 : -1);
    Collider* collider1 = body1->ColliderAt(point.m_partId1 == -1 ? point.m_index1 : -1);
    if (collider0 == nullptr || collider1 == nullptr || collider0 == collider1) {
        return;
    }
    const PhysicsBody* moving0 = MovingBodyOf(*collider0, *body0);
    const PhysicsBody* moving1 = MovingBodyOf(*collider1, *body1);
    if (moving0 == nullptr && moving1 == nullptr) {
        return;
    }
    const bool swap = collider1->Sequence() < collider0->Sequence();
    Touch& touch = _touches.emplace_back();
    touch.a = swap ? collider1 : collider0;
    touch.b = swap ? collider0 : collider1;
    touch.key = {touch.a->Sequence(), touch.b->Sequence()};
    const glm::vec3 velocity0 = PreStepVelocity(moving0);
    const glm::vec3 velocity1 = PreStepVelocity(moving1);
    touch.relativeVelocity = swap ? velocity0 - velocity1 : velocity1 - velocity0;
    // Bullet's normal points from body 1 to body 0.
    const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
    touch.point.normal = swap ? -normal : normal;
    touch.point.point = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));
    touch.point.separation = point.getDistance();
    touch.point.thisCollider = touch.a;
    touch.point.otherCollider = touch.b;
}

void ContactTracker::Gather(btDispatcher& dispatcher) {
    _touches.clear();
    _current.clear();
    _events.clear();
    _points.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        if (BodyOf(manifold.getBody0()) == nullptr || BodyOf(manifold.getBody1()) == nullptr) {
            continue;
        }
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            if (point.getDistance() <= TOUCH_DISTANCE) {
                AddTouch(manifold, point);
            }
        }
    }
    std::sort(_touches.begin(), _touches.end(), [](const Touch& x, const Touch& y) {
        if (x.key != y.key) {
            return x.key < y.key;
        }
        return x.point.separation < y.point.separation;
    });
    for (size_t i = 0; i < _touches.size();) {
        size_t end = i + 1;
        while (end < _touches.size() && _touches[end].key == _touches[i].key) {
            ++end;
        }
        const Touch& first = _touches[i];
        _current.push_back(first.key);
        if (!std::binary_search(_previous.begin(), _previous.end(), first.key)) {
            Event& event = _events.emplace_back();
            event.a = first.a->Handle();
            event.b = first.b->Handle();
            event.relativeVelocity = first.relativeVelocity;
            event.trigger = first.a->IsTrigger() || first.b->IsTrigger();
            event.firstPoint = static_cast<uint32_t>(_points.size());
            for (size_t k = i; k < end && k - i < MAX_POINTS_PER_CONTACT; ++k) {
                _points.push_back(_touches[k].point);
            }
            event.pointCount = static_cast<uint32_t>(_points.size()) - event.firstPoint;
        }
        i = end;
    }
    std::swap(_previous, _current);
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
        if ((a = LiveCollider(event.a)) != nullptr && (b = LiveCollider(event.b)) != nullptr) {
            DeliverTrigger(*b, *a);
        }
        return;
    }
    const std::span<const ContactPoint> points(_points.data() + event.firstPoint, event.pointCount);
    Collision collision{b, b->AttachedRigidbody(), &ContactObject(*b), event.relativeVelocity, points};
    DeliverCollision(*a, *b, collision);
    if ((a = LiveCollider(event.a)) == nullptr || (b = LiveCollider(event.b)) == nullptr) {
        return;
    }
    _flipped.clear();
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
    GameObject* receivers[2] = {&own, &bodyObject != &own ? &bodyObject : nullptr};
    for (GameObject* object : receivers) {
        for (size_t i = 0; object != nullptr && i < object->ComponentCount(); ++i) {
            if (!object->ActiveInHierarchy() || !other.IsActiveAndEnabled()) {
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
