#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include <LinearMath/btAlignedAllocator.h>
#include <glm/geometric.hpp>

#include "engine/core/DebugDraw.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletDebugDrawer.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/JointSet.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

using bullet::ToBt;
using bullet::ToGlm;

// Bullet's memory (bodies, shapes, broadphase proxies and tree nodes, compound children,
// constraints) comes from ObjectPool's free lists, so that bodies made and destroyed in play
// reuse the blocks of those before them. Bullet frees with the pointer alone: each block starts
// with its size, in a header that keeps the alignment Bullet's allocator builds on.
constexpr size_t BULLET_HEADER = ObjectPool::GRANULE;

void* BulletAllocate(size_t size) {
    const size_t total = size + BULLET_HEADER;
    void* block = ObjectPool::Allocate(total);
    *static_cast<size_t*>(block) = total;
    return static_cast<char*>(block) + BULLET_HEADER;
}

void BulletFree(void* memory) {
    if (memory != nullptr) {
        char* block = static_cast<char*>(memory) - BULLET_HEADER;
        ObjectPool::Free(block, *reinterpret_cast<const size_t*>(block));
    }
}

// Set while the program starts, before Bullet allocates anything: a block must be freed by the
// allocator that made it.
[[maybe_unused]] const bool g_bulletMemoryPooled = [] {
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    return true;
}();

constexpr float MIN_MASS = 1e-7f;
constexpr size_t RESERVE_BODIES = 1024;

// Our drag takes drag × velocity per second off the velocity (v' = v / (1 + drag·dt) per step);
// Bullet scales the velocity by (1 - damping)^dt. The two match over one fixed step.
float ToBulletDamping(float drag) {
    if (!(drag > 0.0f)) {
        return 0.0f;
    }
    const double dt = Time::FIXED_DELTA;
    const double damping = 1.0 - std::pow(1.0 + drag * dt, -1.0 / dt);
    return static_cast<float>(std::clamp(damping, 0.0, 1.0));
}

int DepthOf(const Transform& transform) {
    int depth = 0;
    for (const Transform* parent = transform.Parent(); parent != nullptr; parent = parent->Parent()) {
        ++depth;
    }
    return depth;
}

// Bullet's solver sizes its lists to each simulation island it solves, exactly, so an island
// larger than any before takes new storage in the middle of play (ragdolls falling onto each
// other join their islands). Sized for the whole world as it grows, no island outgrows them:
// storage is taken when bodies and joints are added, not when they happen to meet.
class WorldSizedSolver : public btSequentialImpulseConstraintSolver {
public:
    void ReserveFor(int bodies, int joints) {
        if (bodies <= _bodies && joints <= _joints) {
            return;
        }
        _bodies = std::max(bodies * 2, _bodies);
        _joints = std::max(joints * 2, _joints);
        const int rows = _joints * MAX_ROWS_PER_JOINT;
        const int contacts = _bodies * CONTACTS_PER_BODY;
        m_tmpSolverBodyPool.reserve(_bodies);
        m_tmpConstraintSizesPool.reserve(_joints);
        m_tmpSolverNonContactConstraintPool.reserve(rows);
        m_orderNonContactConstraintPool.reserve(rows);
        m_tmpSolverContactConstraintPool.reserve(contacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(contacts);
        m_orderTmpConstraintPool.reserve(contacts);
        m_orderFrictionConstraintPool.reserve(contacts);
    }

private:
    static constexpr int MAX_ROWS_PER_JOINT = 6;
    static constexpr int CONTACTS_PER_BODY = 4;
    int _bodies = 0;
    int _joints = 0;
};

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    WorldSizedSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    BulletDebugDrawer drawer;
    btEmptyShape emptyShape;
    PhysicsQueries queries{world};
    ContactTracker contacts;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<PhysicsBody*> dirtyBodies;
    std::vector<Collider*> pendingColliders;
    std::vector<Collider*> repend;
    // Colliders in the world whose data made no shape: they wait for a change to try again.
    std::vector<Collider*> unbuilt;
    JointSet joints{world};
    std::vector<std::pair<int, PhysicsBody*>> writeOrder;
    std::vector<Collider*> subtreeColliders;
    uint64_t syncedChangeCount = 0;
    // Changes whenever a collider on its own (static, or a trigger) may belong to another body
    // than when last checked: a parent changed somewhere, or a body came or went. A body's
    // colliders follow their own transforms' hierarchy serials instead.
    uint64_t attachmentSerial = 1;
    uint64_t seenLayerChanges = 0;
    uint64_t seenHierarchyChanges = 0;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(engine), _impl(std::make_unique<Impl>()) {
    assert(g_bulletMemoryPooled && "Bullet's allocator is set before the first world");
    _impl->world.setGravity(ToBt(_impl->gravity));
    _impl->world.getPairCache()->setOverlapFilterCallback(&_impl->filter);
    _impl->world.setDebugDrawer(&_impl->drawer);
    _impl->bodies.reserve(RESERVE_BODIES);
    _impl->dirtyBodies.reserve(RESERVE_BODIES);
    _impl->pendingColliders.reserve(RESERVE_BODIES);
    _impl->repend.reserve(RESERVE_BODIES);
    _impl->writeOrder.reserve(RESERVE_BODIES);
    _engine.AddSystem(*this);
}

PhysicsWorld::~PhysicsWorld() {
    // The engine may be gone already; it forgot its systems then.
    if (Engine::Exists() && &Engine::Current() == &_engine) {
        _engine.RemoveSystem(*this);
    }
    DetachAll();
}

void PhysicsWorld::DetachAll() {
    Impl& impl = *_impl;
    impl.joints.Clear();
    for (Collider* collider : impl.pendingColliders) {
        collider->_world = nullptr;
        collider->_pending = false;
    }
    impl.pendingColliders.clear();
    for (Collider* collider : impl.unbuilt) {
        collider->_world = nullptr;
        collider->_attachedRigidbody = nullptr;
    }
    impl.unbuilt.clear();
    while (!impl.bodies.empty()) {
        PhysicsBody& body = *impl.bodies.back();
        Collider* solo = body.solo;
        auto colliders = std::move(body.colliders);
        if (solo != nullptr) {
            colliders.push_back(solo);
        }
        if (body.rigidbody != nullptr) {
            body.rigidbody->_world = nullptr;
            body.rigidbody->_body = nullptr;
        }
        DestroyBody(body);
        for (Collider* collider : colliders) {
            collider->_world = nullptr;
            collider->_body = nullptr;
            collider->_attachedRigidbody = nullptr;
            collider->_shape.reset();
        }
    }
    impl.contacts.Clear();
}

glm::vec3 PhysicsWorld::Gravity() const {
    return _impl->gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _impl->gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
    for (const auto& body : _impl->bodies) {
        if (body->rigidbody != nullptr) {
            ApplyBodyProperties(*body);
        }
    }
}

void PhysicsWorld::GetStaticGeometry(LayerMask mask, MeshData& mesh) {
    Flush();
    std::vector<const Collider*> statics;
    for (const auto& body : _impl->bodies) {
        const Collider* collider = body->solo;
        if (collider != nullptr && !body->trigger && collider->AttachedRigidbody() == nullptr &&
            mask.Contains(collider->GetGameObject().Layer())) {
            statics.push_back(collider);
        }
    }
    std::sort(statics.begin(), statics.end(),
              [](const Collider* a, const Collider* b) { return a->Sequence() < b->Sequence(); });
    for (const Collider* collider : statics) {
        collider->GetWorldTriangles(mesh);
    }
}

size_t PhysicsWorld::ObjectCount() const {
    return static_cast<size_t>(_impl->world.getNumCollisionObjects());
}

bool PhysicsWorld::HitsTriggers(QueryTriggers triggers) const {
    return triggers == QueryTriggers::UseGlobal ? _queriesHitTriggers : triggers == QueryTriggers::Collide;
}

// Registration ----------------------------------------------------------------------------------

void PhysicsWorld::AddRigidbody(Rigidbody& rigidbody) {
    assert(rigidbody._world == nullptr && "The body is in a world already");
    Impl& impl = *_impl;
    auto record = std::make_unique<PhysicsBody>();
    PhysicsBody& body = *record;
    body.compound = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &impl.emptyShape);
    body.body = std::make_unique<btRigidBody>(info);
    body.body->setUserPointer(&body);
    body.rigidbody = &rigidbody;
    body.transform = &rigidbody.GetTransform();
    body.index = impl.bodies.size();
    impl.bodies.push_back(std::move(record));
    rigidbody._world = this;
    rigidbody._body = &body;
    ++impl.attachmentSerial;
    ApplyBodyProperties(body);
    MarkDirty(body);

    // Colliders below that belonged elsewhere (static, or to an ancestor's body) now belong here.
    rigidbody.GetGameObject().GetComponentsInChildren<Collider>(impl.subtreeColliders);
    for (Collider* collider : impl.subtreeColliders) {
        if (collider->_world == this && !collider->_pending && FindAttachedRigidbody(*collider) == &rigidbody) {
            Repend(*collider);
        }
    }
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rigidbody) {
    if (rigidbody._world != this || rigidbody._body == nullptr) {
        return;
    }
    PhysicsBody& body = *rigidbody._body;
    // Its colliders fall back to an ancestor's body or become static.
    while (!body.colliders.empty()) {
        Collider* collider = body.colliders.back();
        DetachCollider(*collider);
        if (collider->IsActiveAndEnabled()) {
            collider->_pending = true;
            _impl->pendingColliders.push_back(collider);
        } else {
            collider->_world = nullptr;
        }
    }
    DestroyBody(body);
    rigidbody._world = nullptr;
    rigidbody._body = nullptr;
}

void PhysicsWorld::RigidbodyChanged(Rigidbody& rigidbody) {
    if (rigidbody._world != this || rigidbody._body == nullptr) {
        return;
    }
    PhysicsBody& body = *rigidbody._body;
    const bool wasKinematic = body.body->isKinematicObject();
    ApplyBodyProperties(body);
    if (wasKinematic != rigidbody._isKinematic &&
        std::any_of(body.colliders.begin(), body.colliders.end(),
                    [](const Collider* collider) { return collider->ShapeDependsOnMotion(); })) {
        body.reshape = true;
        MarkDirty(body);
    }
}

void PhysicsWorld::AddCollider(Collider& collider) {
    assert(collider._world == nullptr && "The collider is in a world already");
    collider._world = this;
    collider._pending = true;
    _impl->pendingColliders.push_back(&collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider._world != this) {
        return;
    }
    if (collider._pending) {
        std::erase(_impl->pendingColliders, &collider);
        collider._pending = false;
    } else {
        DetachCollider(collider);
    }
    collider._world = nullptr;
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (collider._world == this && !collider._pending) {
        Repend(collider);
    }
}

void PhysicsWorld::Repend(Collider& collider) {
    DetachCollider(collider);
    collider._pending = true;
    _impl->pendingColliders.push_back(&collider);
}

void PhysicsWorld::MarkDirty(PhysicsBody& body) {
    if (!body.dirty) {
        body.dirty = true;
    }
    if (std::find(_impl->dirtyBodies.begin(), _impl->dirtyBodies.end(), &body) == _impl->dirtyBodies.end()) {
        _impl->dirtyBodies.push_back(&body);
    }
}

void PhysicsWorld::DetachCollider(Collider& collider) {
    PhysicsBody* body = collider._body;
    collider._body = nullptr;
    collider._attachedRigidbody = nullptr;
    if (body == nullptr) {
        std::erase(_impl->unbuilt, &collider);
        collider._shape.reset();
        return;
    }
    if (body->solo == &collider) {
        DestroyBody(*body);
        collider._shape.reset();
        return;
    }
    if (collider._shape && body->body->getCollisionShape() == collider._shape->shape.get()) {
        // The body was this shape alone: it leaves the world until it is rebuilt, since Bullet
        // must not see a shape change under a body it is tracking.
        RemoveFromBullet(*body);
        body->body->setCollisionShape(&_impl->emptyShape);
    }
    // The list starts with the compound's children in order, then colliders not built in yet.
    // Bullet moves the last child into the removed one's place and the list follows, so that
    // queries right after this see the body without the collider.
    const int index = collider._childIndex;
    auto& colliders = body->colliders;
    if (index >= 0) {
        const int last = body->compound->getNumChildShapes() - 1;
        body->compound->removeChildShapeByIndex(index);
        colliders[static_cast<size_t>(index)] = colliders[static_cast<size_t>(last)];
        colliders[static_cast<size_t>(index)]->_childIndex = index;
        colliders.erase(colliders.begin() + last);
    } else {
        std::erase(colliders, &collider);
    }
    collider._childIndex = -1;
    collider._shape.reset();
    if (body->inWorld) {
        _impl->world.updateSingleAabb(body->body.get());
    }
    MarkDirty(*body);
}

void PhysicsWorld::DestroyBody(PhysicsBody& body) {
    Impl& impl = *_impl;
    ++impl.attachmentSerial;
    impl.joints.UnjoinBody(*body.body);
    RemoveFromBullet(body);
    std::erase(impl.dirtyBodies, &body);
    const size_t index = body.index;
    assert(index < impl.bodies.size() && impl.bodies[index].get() == &body && "Body list out of step");
    if (index + 1 != impl.bodies.size()) {
        impl.bodies[index] = std::move(impl.bodies.back());
        impl.bodies[index]->index = index;
    }
    impl.bodies.pop_back();
}

Rigidbody* PhysicsWorld::FindAttachedRigidbody(const Collider& collider) const {
    for (const GameObject* object = &collider.GetGameObject(); object != nullptr; object = object->Parent()) {
        auto* rigidbody = object->GetComponent<Rigidbody>();
        if (rigidbody != nullptr && rigidbody->_world == this && rigidbody->_body != nullptr) {
            return rigidbody;
        }
    }
    return nullptr;
}

// Building ---------------------------------------------------------------------------------------

void PhysicsWorld::Flush() {
    Impl& impl = *_impl;
    PlacePendingColliders();
    // Rebuilding may not add to the list, but detaching a broken shape may remove from it.
    while (!impl.dirtyBodies.empty()) {
        PhysicsBody* body = impl.dirtyBodies.back();
        impl.dirtyBodies.pop_back();
        RebuildBody(*body);
    }
    impl.joints.JoinWaiting();
}

void PhysicsWorld::PlacePendingColliders() {
    Impl& impl = *_impl;
    for (size_t i = 0; i < impl.pendingColliders.size(); ++i) {
        Collider& collider = *impl.pendingColliders[i];
        collider._pending = false;
        Rigidbody* attached = FindAttachedRigidbody(collider);
        collider._transformVersion = collider.GetTransform().Version();
        if (collider.IsTrigger() || attached == nullptr) {
            collider._attachedRigidbody = attached;
            CreateSoloBody(collider);
            continue;
        }
        PhysicsBody& body = *attached->_body;
        collider._attachedRigidbody = attached;
        collider._attachmentChecked = collider.GetTransform().HierarchySerial();
        collider._body = &body;
        collider._childIndex = -1;
        body.colliders.push_back(&collider);
        MarkDirty(body);
    }
    impl.pendingColliders.clear();
}

void PhysicsWorld::CreateSoloBody(Collider& collider) {
    Impl& impl = *_impl;
    const glm::vec3 scale = collider.GetTransform().LossyScale();
    collider._shape = collider.BuildShape(scale, false);
    if (!collider._shape) {
        impl.unbuilt.push_back(&collider);
        return;
    }
    auto record = std::make_unique<PhysicsBody>();
    PhysicsBody& body = *record;
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, collider._shape->shape.get());
    body.body = std::make_unique<btRigidBody>(info);
    body.body->setUserPointer(&body);
    body.solo = &collider;
    body.trigger = collider.IsTrigger();
    body.scale = scale;
    body.transform = &collider.GetTransform();
    body.index = impl.bodies.size();
    body.dirty = false;
    if (body.trigger) {
        // Triggers follow their transforms like kinematic bodies and push nothing.
        body.body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
        body.kinematic = true;
        body.body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        body.body->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    const btTransform frame = BodyWorldFrame(body);
    body.body->setWorldTransform(frame);
    body.body->setInterpolationWorldTransform(frame);
    body.transformVersion = body.transform->Version();
    collider._body = &body;
    impl.bodies.push_back(std::move(record));
    AddToBullet(body);
}

void PhysicsWorld::RebuildBody(PhysicsBody& body) {
    assert(body.rigidbody != nullptr && "Only bodies of a Rigidbody have compound shapes");
    body.dirty = false;
    RemoveFromBullet(body);
    _impl->joints.UnjoinBody(*body.body);
    btCompoundShape& compound = *body.compound;
    while (compound.getNumChildShapes() > 0) {
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    }
    const bool dynamic = !body.rigidbody->IsKinematic();
    const glm::vec3 position = body.transform->Position();
    const glm::quat inverseRotation = glm::inverse(body.transform->Rotation());

    // Children in the object's frame, and the centre of mass weighted by each shape's volume.
    glm::vec3 weightedCenter(0.0f);
    float totalVolume = 0.0f;
    size_t kept = 0;
    const bool reshape = std::exchange(body.reshape, false);
    for (Collider* collider : body.colliders) {
        if (!collider->_shape || reshape) {
            collider->_shape = collider->BuildShape(collider->GetTransform().LossyScale(), dynamic);
        }
        if (!collider->_shape) {
            collider->_body = nullptr;
            collider->_attachedRigidbody = nullptr;
            _impl->unbuilt.push_back(collider);
            continue;
        }
        body.colliders[kept++] = collider;
        const btTransform world = ColliderWorldFrame(*collider);
        const glm::vec3 local = inverseRotation * (ToGlm(world.getOrigin()) - position);
        btVector3 minimum, maximum;
        collider->_shape->shape->getAabb(btTransform::getIdentity(), minimum, maximum);
        const btVector3 extent = maximum - minimum;
        const float volume = std::max(extent.x() * extent.y() * extent.z(), 1e-9f);
        weightedCenter += local * volume;
        totalVolume += volume;
        collider->_transformVersion = collider->GetTransform().Version();
    }
    body.colliders.resize(kept);
    body.centerOfMass = totalVolume > 0.0f ? weightedCenter / totalVolume : glm::vec3(0.0f);

    for (size_t i = 0; i < body.colliders.size(); ++i) {
        Collider& collider = *body.colliders[i];
        const btTransform world = ColliderWorldFrame(collider);
        const glm::vec3 local = inverseRotation * (ToGlm(world.getOrigin()) - position) - body.centerOfMass;
        const glm::quat localRotation = inverseRotation * collider.GetTransform().Rotation();
        compound.addChildShape(ToBt(local, localRotation), collider._shape->shape.get());
        collider._childIndex = static_cast<int>(i);
    }
    body.movingChildren = std::any_of(body.colliders.begin(), body.colliders.end(), [&body](const Collider* collider) {
        return &collider->GetGameObject() != &body.transform->GetGameObject();
    });
    body.body->setCollisionShape(ChooseBodyShape(body));
    ApplyBodyProperties(body);
    const btTransform frame = BodyWorldFrame(body);
    body.body->setWorldTransform(frame);
    body.body->setInterpolationWorldTransform(frame);
    body.transformVersion = body.transform->Version();
    AddToBullet(body);
    // A body that is new or rebuilt may be what a waiting joint needs.
    _impl->joints.BodiesChanged();
}

btCollisionShape* PhysicsWorld::ChooseBodyShape(PhysicsBody& body) {
    if (body.colliders.empty()) {
        return &_impl->emptyShape;
    }
    // Bullet sweeps only convex shapes for continuous detection, and one shape costs less than
    // a compound of one: a lone convex collider on the body's own object (so at its centre of
    // mass, unturned) stands for itself.
    const Collider& only = *body.colliders.front();
    if (body.colliders.size() == 1 && &only.GetGameObject() == &body.transform->GetGameObject() &&
        only._shape->shape->isConvex()) {
        return only._shape->shape.get();
    }
    return body.compound.get();
}

void PhysicsWorld::ApplyBodyProperties(PhysicsBody& body) {
    Rigidbody& rigidbody = *body.rigidbody;
    btRigidBody& bullet = *body.body;
    const bool wasInWorld = body.inWorld;
    const bool modeChanges = bullet.isKinematicObject() != rigidbody._isKinematic;
    if (wasInWorld && modeChanges) {
        RemoveFromBullet(body);
    }
    int flags = bullet.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    float mass = rigidbody._mass;
    if (!(mass >= MIN_MASS)) {
        Log::Warning("Rigidbody on '{}': field 'mass' is {}; using {}", rigidbody.GetGameObject().Name(), mass,
                     MIN_MASS);
        rigidbody._mass = mass = MIN_MASS;
    }
    body.kinematic = rigidbody._isKinematic;
    if (rigidbody._isKinematic) {
        bullet.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        bullet.setMassProps(0.0f, btVector3(0, 0, 0));
        bullet.setLinearVelocity(btVector3(0, 0, 0));
        bullet.setAngularVelocity(btVector3(0, 0, 0));
        bullet.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        bullet.setCollisionFlags(flags);
        btVector3 inertia(mass / 6.0f, mass / 6.0f, mass / 6.0f);
        if (body.compound->getNumChildShapes() > 0) {
            bullet.getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        bullet.setMassProps(mass, inertia);
        bullet.updateInertiaTensor();
        if (bullet.getActivationState() == DISABLE_DEACTIVATION || modeChanges) {
            bullet.forceActivationState(ACTIVE_TAG);
        }
        bullet.activate(true);
    }
    bullet.setFlags(bullet.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const bool gravity = rigidbody._useGravity && !rigidbody._isKinematic;
    bullet.setGravity(gravity ? ToBt(_impl->gravity) : btVector3(0, 0, 0));
    bullet.setDamping(ToBulletDamping(rigidbody._drag), ToBulletDamping(rigidbody._angularDrag));
    float ccdThreshold = 0.0f;
    float sweptRadius = 0.0f;
    if (rigidbody._collisionDetectionMode == CollisionDetectionMode::Continuous &&
        body.compound->getNumChildShapes() > 0) {
        btVector3 minimum, maximum;
        body.compound->getAabb(btTransform::getIdentity(), minimum, maximum);
        const btVector3 extent = maximum - minimum;
        const float smallest = std::min(extent.x(), std::min(extent.y(), extent.z()));
        ccdThreshold = smallest * 0.5f;
        sweptRadius = smallest * 0.4f;
    }
    bullet.setCcdMotionThreshold(ccdThreshold);
    bullet.setCcdSweptSphereRadius(sweptRadius);
    if (wasInWorld && modeChanges) {
        AddToBullet(body);
    }
}

void PhysicsWorld::AddToBullet(PhysicsBody& body) {
    if (body.inWorld) {
        return;
    }
    const GameObject& object = body.transform->GetGameObject();
    body.layer = object.Layer();
    const bool empty = body.solo == nullptr && body.colliders.empty();
    const int group = empty ? 0 : static_cast<int>(1u << body.layer);
    const int mask = empty ? 0 : static_cast<int>(Layers::CollisionMask(body.layer).bits);
    _impl->world.addRigidBody(body.body.get(), group, mask);
    body.inWorld = true;
}

void PhysicsWorld::RemoveFromBullet(PhysicsBody& body) {
    if (body.inWorld) {
        _impl->world.removeRigidBody(body.body.get());
        body.inWorld = false;
    }
}

// Stepping ---------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    Flush();
    // Queries run often (aim rays every frame): skip the scan when no transform has moved since
    // the world last matched them.
    if (Transform::ChangeCount() != _impl->syncedChangeCount) {
        Sync(0.0f);
        _impl->syncedChangeCount = Transform::ChangeCount();
    }
}

void PhysicsWorld::Sync(float deltaTime) {
    Impl& impl = *_impl;
    impl.repend.clear();
    if (Transform::HierarchyChangeCount() != impl.seenHierarchyChanges) {
        impl.seenHierarchyChanges = Transform::HierarchyChangeCount();
        ++impl.attachmentSerial;
    }
    // A step follows a synchronisation with a time: Bullet's step then updates every bounding
    // box and turns kinematic moves into velocities itself.
    const bool stepping = deltaTime > 0.0f;
    // Layers seldom change: each body's object is looked at only after one did.
    const bool layersChanged = std::exchange(impl.seenLayerChanges, GameObject::LayerChangeCount()) !=
                               GameObject::LayerChangeCount();
    // The records and transforms lie all over memory: ask for them a few bodies ahead.
    constexpr size_t RECORD_AHEAD = 8;
    constexpr size_t TRANSFORM_AHEAD = 4;
    const size_t count = impl.bodies.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + RECORD_AHEAD < count) {
            __builtin_prefetch(impl.bodies[i + RECORD_AHEAD].get());
        }
        if (i + TRANSFORM_AHEAD < count) {
            __builtin_prefetch(impl.bodies[i + TRANSFORM_AHEAD]->transform);
        }
        SyncBody(*impl.bodies[i], stepping, layersChanged);
    }
    if (!impl.repend.empty()) {
        for (Collider* collider : impl.repend) {
            if (collider->_world == this && !collider->_pending) {
                Repend(*collider);
            }
        }
        impl.repend.clear();
        Flush();
    }
}

bool PhysicsWorld::AttachmentChanged(Collider& collider, const Rigidbody* expected) const {
    // Which body a collider belongs to changes only when a parent or a body changes.
    if (collider._attachmentChecked == _impl->attachmentSerial) {
        return false;
    }
    collider._attachmentChecked = _impl->attachmentSerial;
    return FindAttachedRigidbody(collider) != expected;
}

void PhysicsWorld::SyncBody(PhysicsBody& body, bool stepping, bool layersChanged) {
    if (!body.inWorld) {
        return;
    }
    btRigidBody& bullet = *body.body;
    if (layersChanged && body.transform->GetGameObject().Layer() != body.layer) {
        RemoveFromBullet(body);
        AddToBullet(body);
    }
    const uint64_t version = body.transform->Version();
    if (version != body.transformVersion) {
        body.transformVersion = version;
        // A teleport always moves the transform.
        const bool teleported = std::exchange(body.teleported, false);
        if (body.solo != nullptr && SoloNeedsRebuild(body)) {
            _impl->repend.push_back(body.solo);
            return;
        }
        const btTransform frame = BodyWorldFrame(body);
        bullet.setWorldTransform(frame);
        // Bullet turns a kinematic body's move from its interpolation frame into the velocity
        // the solver pushes with; a dynamic body's move, and a teleported one, is a teleport.
        if (!body.kinematic || teleported) {
            bullet.setInterpolationWorldTransform(frame);
        }
        if (body.Simulated()) {
            bullet.activate(true);
        }
        if (!stepping) {
            _impl->world.updateSingleAabb(&bullet);
        }
    }
    // A collider on the body's own object moves with it, and stays with its body whatever its
    // parents: only colliders below it are followed.
    if (body.movingChildren) {
        SyncCompoundChildren(body, stepping);
    }
    if (stepping && body.Simulated()) {
        body.preStepVelocity = bullet.getLinearVelocity();
    }
}

// A static collider that went under a body, a trigger that changed bodies, or a rescaled one.
bool PhysicsWorld::SoloNeedsRebuild(PhysicsBody& body) const {
    Collider& collider = *body.solo;
    const Rigidbody* expected = collider.IsTrigger() ? collider.AttachedRigidbody() : nullptr;
    if (AttachmentChanged(collider, expected)) {
        return true;
    }
    return collider.GetTransform().LossyScale() != body.scale;
}

void PhysicsWorld::SyncCompoundChildren(PhysicsBody& body, bool stepping) {
    bool moved = false;
    for (Collider* collider : body.colliders) {
        const uint64_t version = collider->GetTransform().Version();
        if (version == collider->_transformVersion) {
            continue;
        }
        collider->_transformVersion = version;
        // Only a change of parents above the collider can move it to another body.
        const uint64_t hierarchy = collider->GetTransform().HierarchySerial();
        if (hierarchy != collider->_attachmentChecked) {
            collider->_attachmentChecked = hierarchy;
            if (FindAttachedRigidbody(*collider) != body.rigidbody) {
                _impl->repend.push_back(collider);
                continue;
            }
        }
        if (&collider->GetGameObject() == &body.transform->GetGameObject()) {
            continue;
        }
        const glm::vec3 position = body.transform->Position();
        const glm::quat inverseRotation = glm::inverse(body.transform->Rotation());
        const btTransform world = ColliderWorldFrame(*collider);
        const glm::vec3 local = inverseRotation * (ToGlm(world.getOrigin()) - position) - body.centerOfMass;
        const glm::quat localRotation = inverseRotation * collider->GetTransform().Rotation();
        body.compound->updateChildTransform(collider->_childIndex, ToBt(local, localRotation), false);
        moved = true;
    }
    if (moved) {
        body.compound->recalculateLocalAabb();
        if (!stepping) {
            _impl->world.updateSingleAabb(body.body.get());
        }
    }
}

void PhysicsWorld::WriteBack() {
    Impl& impl = *_impl;
    impl.writeOrder.clear();
    for (const auto& body : impl.bodies) {
        if (body->inWorld && body->Simulated() && body->body->isActive()) {
            const uint64_t hierarchy = body->transform->HierarchySerial();
            if (hierarchy != body->depthSerial) {
                body->depthSerial = hierarchy;
                body->depth = DepthOf(*body->transform);
            }
            impl.writeOrder.emplace_back(body->depth, body.get());
        }
    }
    // Parents first, so that writing a parent does not move a child already written. (A plain
    // sort on depth then list order: a stable sort would take a buffer from the heap.)
    std::sort(impl.writeOrder.begin(), impl.writeOrder.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->index < b.second->index;
    });
    for (const auto& [depth, body] : impl.writeOrder) {
        const btTransform& frame = body->body->getWorldTransform();
        const glm::quat rotation = ToGlm(frame.getRotation());
        body->transform->SetPositionAndRotation(ToGlm(frame.getOrigin()) - rotation * body->centerOfMass, rotation);
        // Reading the placement back settles it, so that a later move of an ancestor changes
        // the version we keep (a transform already waiting to be recomputed would not).
        (void)body->transform->LocalToWorldMatrix();
    }
    for (const auto& [depth, body] : impl.writeOrder) {
        body->transformVersion = body->transform->Version();
        if (body->movingChildren) {
            for (Collider* collider : body->colliders) {
                collider->_transformVersion = collider->GetTransform().Version();
            }
        }
    }
}

void PhysicsWorld::FixedStep(float deltaTime) {
    Impl& impl = *_impl;
    Flush();
    Sync(deltaTime);
    impl.solver.ReserveFor(impl.world.getNumCollisionObjects(), impl.world.getNumConstraints());
    impl.world.stepSimulation(deltaTime, 0, deltaTime);
    WriteBack();
    // Our own writes leave the world and the transforms in step.
    impl.syncedChangeCount = Transform::ChangeCount();
    impl.contacts.Gather(impl.dispatcher);
    _engine.HandOffTurn(FramePhase::ContactHooks, [&impl] { impl.contacts.Deliver(); });
}

void PhysicsWorld::Render() {
    if (_debugDrawEnabled && DebugDraw::Enabled()) {
        _impl->world.debugDrawWorld();
    }
}

// Queries ----------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                           RaycastHit& hit, QueryTriggers triggers) {
    LogQuery(QueryRecord::Kind::Raycast, origin, direction, maxDistance, mask, triggers);
    SyncTransforms();
    return _impl->queries.Raycast(origin, direction, maxDistance, mask, HitsTriggers(triggers), hit);
}

size_t PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                LayerMask mask, std::vector<RaycastHit>& hits, QueryTriggers triggers) {
    LogQuery(QueryRecord::Kind::RaycastAll, origin, direction, maxDistance, mask, triggers);
    SyncTransforms();
    return _impl->queries.RaycastAll(origin, direction, maxDistance, mask, HitsTriggers(triggers), hits);
}

size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                   std::vector<Collider*>& colliders, QueryTriggers triggers) {
    LogQuery(QueryRecord::Kind::OverlapSphere, center, glm::vec3(0.0f), radius, mask, triggers);
    SyncTransforms();
    return _impl->queries.OverlapSphere(center, radius, mask, HitsTriggers(triggers), colliders);
}

void PhysicsWorld::LogQuery(QueryRecord::Kind kind, const glm::vec3& origin, const glm::vec3& direction,
                            float distance, LayerMask mask, QueryTriggers triggers) {
    if (_queryLog != nullptr) {
        _queryLog->push_back({kind, origin, direction, distance, mask, HitsTriggers(triggers)});
    }
}

const btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() const {
    return _impl->world;
}

// Joints -----------------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(Joint& joint) {
    _impl->joints.Add(joint, *this);
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    _impl->joints.Remove(joint);
}

}  // namespace engine
