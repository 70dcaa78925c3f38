/*
 * Runs ray and sphere queries against the Bullet world and translates the results into colliders
 * and RaycastHit values. Input is validated first, then Bullet calls back twice: needsCollision
 * filters whole objects, and addSingleResult finds the collider and tests its layer. The layer
 * test waits until then because the children of one compound may sit on different layers. The
 * queries returning lists sort them by collider sequence where needed, so their order does not
 * depend on Bullet's traversal.
 */
#include "engine/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

using bullet::ToBt;
using bullet::ToGlm;

// Rejecting objects without a record or colliders here is what lets the result callbacks use
// BodyOf without a null check.
bool AcceptsObject(const btCollisionObject* object, bool hitTriggers) {
    const PhysicsBody* body = BodyOf(object);
    if (body == nullptr || (body->solo == nullptr && body->colliders.empty())) {
        return false;
    }
    return hitTriggers || !body->trigger;
}

// The collider a ray result names: compound children report their index as the triangle index
// with shape part -1; anything else names the body's only (or first) collider.
Collider* ColliderOfRayResult(const btCollisionWorld::LocalRayResult& result) {
    const PhysicsBody* body = BodyOf(result.m_collisionObject);
    // With -1, ColliderAt skips the index lookup and picks the solo collider, the first concave
    // child or the first collider, in that order.
    int childIndex = -1;
    if (result.m_localShapeInfo != nullptr && result.m_localShapeInfo->m_shapePart == -1) {
        childIndex = result.m_localShapeInfo->m_triangleIndex;
    }
    return body->ColliderAt(childIndex);
}

void FillHit(const btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace, Collider& collider,
             const glm::vec3& origin, const glm::vec3& direction, float length, RaycastHit& hit) {
    btVector3 normal = result.m_hitNormalLocal;
    if (!normalInWorldSpace) {
        // The normal may arrive in the object's own space; only the rotation applies to a
        // direction, so the basis is used without the origin.
        normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
    }
    // Bullet reports how far along the ray the hit lies as a fraction: 0.25 on a 40 metre ray
    // gives a distance of 10.
    hit.distance = static_cast<float>(result.m_hitFraction) * length;
    hit.point = origin + direction * hit.distance;
    // A near-zero normal cannot be normalised, so the hit is given one facing back along the ray.
    hit.normal = normal.fuzzyZero() ? -direction : ToGlm(normal.normalized());
    hit.collider = &collider;
    hit.rigidbody = collider.AttachedRigidbody();
    // A hit on a child collider names the body's object here; the child's own object is still
    // reachable through `hit.collider`.
    hit.gameObject = hit.rigidbody ? &hit.rigidbody->GetGameObject() : &collider.GetGameObject();
}

// A checked ray: once MakeRay succeeds, `direction` has unit length and `length` is positive and
// capped. The callbacks hold a reference to it, so it must outlive them.
struct RayQuery {
    glm::vec3 origin;
    glm::vec3 direction;
    float length;
    LayerMask mask;
    bool hitTriggers;
};

// Keeps the nearest accepted hit, overwriting `_hit` whenever a closer one arrives, because Bullet
// does not report hits in order of distance.
class ClosestRayCallback final : public btCollisionWorld::RayResultCallback {
public:
    ClosestRayCallback(const RayQuery& query, RaycastHit& hit) : _query(query), _hit(hit) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), _query.hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* collider = ColliderOfRayResult(result);
        if (collider == nullptr || !_query.mask.Contains(collider->GetGameObject().Layer()) ||
            result.m_hitFraction >= m_closestHitFraction) {
            // Returning the old fraction leaves the ray at its current length, so a collider
            // outside the mask does not hide one behind it.
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        // hasHit() tests this pointer, so Raycast would report a miss without it.
        m_collisionObject = result.m_collisionObject;
        FillHit(result, normalInWorldSpace, *collider, _query.origin, _query.direction, _query.length, _hit);
        return m_closestHitFraction;
    }

private:
    const RayQuery& _query;
    RaycastHit& _hit;
};

class AllRayCallback final : public btCollisionWorld::RayResultCallback {
public:
    AllRayCallback(const RayQuery& query, std::vector<RaycastHit>& hits) : _query(query), _hits(hits) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), _query.hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* collider = ColliderOfRayResult(result);
        if (collider != nullptr && _query.mask.Contains(collider->GetGameObject().Layer())) {
            m_collisionObject = result.m_collisionObject;
            FillHit(result, normalInWorldSpace, *collider, _query.origin, _query.direction, _query.length,
                    _hits.emplace_back());
        }
        // The fraction is never lowered, so Bullet keeps testing the full ray and objects behind a
        // hit are still reported.
        return m_closestHitFraction;
    }

private:
    const RayQuery& _query;
    std::vector<RaycastHit>& _hits;
};

class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const btCollisionObject& probe, LayerMask mask, bool hitTriggers, std::vector<Collider*>& found)
        : _probe(probe), _mask(mask), _hitTriggers(hitTriggers), _found(found) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), _hitTriggers);
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* wrap0, int part0, int index0,
                             const btCollisionObjectWrapper* wrap1, int part1, int index1) override {
        // Bullet may pass the probe sphere as either side of the contact, so the other side's
        // object, part and index are picked by comparing addresses.
        const bool probeFirst = wrap0->getCollisionObject() == &_probe;
        const btCollisionObject* other = probeFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        const int part = probeFirst ? part1 : part0;
        const int index = probeFirst ? index1 : index0;
        // Part -1 marks a compound's child index. Any other part comes with a triangle index,
        // which must not be used to look up a collider.
        Collider* collider = BodyOf(other)->ColliderAt(part == -1 ? index : -1);
        if (collider != nullptr && _mask.Contains(collider->GetGameObject().Layer())) {
            // Each contact point adds an entry, so duplicates are expected here and OverlapSphere
            // removes them.
            _found.push_back(collider);
        }
        return 0;
    }

private:
    const btCollisionObject& _probe;
    LayerMask _mask;
    bool _hitTriggers;
    std::vector<Collider*>& _found;
};

bool MakeRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RayQuery& query) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN fails as well. Summing the origin's components
    // checks all three at once, since an infinite or NaN component makes the sum non-finite.
    if (!(length > 1e-12f) || !(maxDistance > 0.0f) || !std::isfinite(origin.x + origin.y + origin.z)) {
        return false;
    }
    query.origin = origin;
    // Dividing by the length makes maxDistance count metres: direction (0,0,5) with distance 10
    // ends 10 metres away, not 50.
    query.direction = direction / length;
    // The cap gives an infinite maxDistance a finite end point, which the ray test needs.
    query.length = std::min(maxDistance, PhysicsQueries::MAX_RAY_DISTANCE);
    return true;
}

}  // namespace

PhysicsQueries::PhysicsQueries(btCollisionWorld& world) : _world(world) {
    // The probe and its shape are members reused by each OverlapSphere call, which saves an
    // allocation but means that two overlap queries cannot run at once on the same instance.
    _sphereObject.setCollisionShape(&_sphere);
}

bool PhysicsQueries::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                             bool hitTriggers, RaycastHit& hit) {
    RayQuery query{{}, {}, 0.0f, mask, hitTriggers};
    if (!MakeRay(origin, direction, maxDistance, query)) {
        return false;
    }
    RaycastHit found;
    ClosestRayCallback callback(query, found);
    _world.rayTest(ToBt(query.origin), ToBt(query.origin + query.direction * query.length), callback);
    if (!callback.hasHit()) {
        return false;
    }
    hit = found;
    return true;
}

size_t PhysicsQueries::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  LayerMask mask, bool hitTriggers, std::vector<RaycastHit>& hits) {
    // Cleared before the ray is checked, so a rejected ray also leaves the list empty.
    hits.clear();
    RayQuery query{{}, {}, 0.0f, mask, hitTriggers};
    if (!MakeRay(origin, direction, maxDistance, query)) {
        return 0;
    }
    AllRayCallback callback(query, hits);
    _world.rayTest(ToBt(query.origin), ToBt(query.origin + query.direction * query.length), callback);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) {
            return a.distance < b.distance;
        }
        // Equal distances fall back to the collider's sequence, because std::sort alone gives ties
        // no fixed order.
        return a.collider->Sequence() < b.collider->Sequence();
    });
    return hits.size();
}

size_t PhysicsQueries::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, bool hitTriggers,
                                     std::vector<Collider*>& colliders) {
    colliders.clear();
    // Zero is a valid radius; a negative or NaN one finds nothing.
    if (!(radius >= 0.0f) || !std::isfinite(center.x + center.y + center.z)) {
        return 0;
    }
    // The floor of 0.0001 keeps a zero radius from giving Bullet a sphere without size, so such a
    // query acts as a point test.
    _sphere.setUnscaledRadius(std::max(radius, 1e-4f));
    _sphereObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback callback(_sphereObject, mask, hitTriggers, colliders);
    _world.contactTest(&_sphereObject, callback);
    // A collider touched at several points is listed once, in creation order.
    std::sort(colliders.begin(), colliders.end(),
              [](const Collider* a, const Collider* b) { return a->Sequence() < b->Sequence(); });
    // std::unique drops only neighbouring duplicates, so it depends on the sort just above.
    colliders.erase(std::unique(colliders.begin(), colliders.end()), colliders.end());
    return colliders.size();
}

}  // namespace engine

