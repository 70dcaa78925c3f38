/*
 * Measures what the engine adds to the cost of Bullet and Detour by replaying its recorded work on
 * bare copies of both worlds. Between BeginEngineBlock and EndEngineBlock the engine's steps are
 * timed while its physics queries and kinematic poses are recorded. RawBlock then copies the
 * engine's present state and repeats that recording, so it has to follow the engine block it is
 * compared with. Bullet tick callbacks, installed for the lifetime of a RawWave, supply the poses
 * and the time of Bullet's own step. Summarise pairs the blocks by index and reduces them to
 * medians.
 */
#include "bench/support/RawWave.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>

#include <btBulletDynamicsCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>

#include "engine/core/Engine.h"
#include "engine/core/FrameProfiler.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/NavigationSystem.h"

namespace bench {

// Takes its values by copy because it sorts them, leaving the caller's order alone. An even count
// averages the middle two, so {4, 1, 3, 2} gives 2.5; an empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

namespace {

constexpr float STEP = 1.0f / 60.0f;
constexpr int WARM_STEPS = 4;

// Turns a body's stored inverse inertia back into the inertia that Bullet's construction info
// expects. Zero stays zero, which Bullet reads as an axis that cannot be turned: (0.5, 0, 4)
// becomes (2, 0, 0.25).
btVector3 Inverse(const btVector3& value) {
    const auto inverse = [](btScalar x) { return x != 0 ? 1 / x : btScalar(0); };
    return {inverse(value.x()), inverse(value.y()), inverse(value.z())};
}

// What a user of Bullet alone writes to keep the pairs that matter: the filter bits, and at
// least one side that moves by itself or reports without pushing.
struct RawFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Both directions must agree: each side's group has to appear in the other's mask, and one
        // refusal drops the pair.
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
            return false;
        }
        const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
        const auto moves = [](const btCollisionObject* object) {
            return !object->isStaticOrKinematicObject() || !object->hasContactResponse();
        };
        // A kinematic platform against a solid static wall is dropped, while a static trigger
        // against the same wall is kept.
        return moves(objectA) || moves(objectB);
    }
};

// Shared by all three query callbacks. The test runs one way, the object's group against the
// query's mask, and the object's own mask is not consulted. An object without a broadphase proxy
// is refused.
bool Wanted(const btCollisionObject* object, uint32_t mask, bool hitTriggers) {
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    return proxy != nullptr && (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0 &&
           (hitTriggers || object->hasContactResponse());
}

struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, uint32_t mask, bool hitTriggers)
        : ClosestRayResultCallback(from, to), _mask(mask), _hitTriggers(hitTriggers) {}
    // Replaces the base class's group and mask test, so the filter fields inherited from Bullet
    // play no part in these queries.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), _mask, _hitTriggers);
    }
    uint32_t _mask;
    bool _hitTriggers;
};

// Collects every accepted hit along the ray, where ClosestRay keeps the nearest. The hit arrays
// belong to this object, so each query starts with empty ones.
struct AllRay final : btCollisionWorld::AllHitsRayResultCallback {
    AllRay(const btVector3& from, const btVector3& to, uint32_t mask, bool hitTriggers)
        : AllHitsRayResultCallback(from, to), _mask(mask), _hitTriggers(hitTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), _mask, _hitTriggers);
    }
    uint32_t _mask;
    bool _hitTriggers;
};

struct SphereContacts final : btCollisionWorld::ContactResultCallback {
    SphereContacts(std::vector<const btCollisionObject*>& found, uint32_t mask, bool hitTriggers)
        : _found(found), _mask(mask), _hitTriggers(hitTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), _mask, _hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int) override {
        // Bullet can report points that are near but still apart, with a positive distance. Those
        // are not overlaps. An object touching at several points is added once for each.
        if (point.getDistance() <= 0) {
            _found.push_back(other->getCollisionObject());
        }
        return 0;
    }
    // Refers to the caller's vector, so that its capacity carries over from one query to the next.
    std::vector<const btCollisionObject*>& _found;
    uint32_t _mask;
    bool _hitTriggers;
};

}  // namespace

// A bare Bullet world and crowd holding a copy of the engine's state. Member order matters:
// configuration, dispatcher, broadphase and solver are handed to the world by address and must
// exist before it and outlast it.
struct RawWave::World {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    RawFilter filter;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    // From an engine object to the rigid body standing in for it here. Constraints and kinematic
    // poses name engine objects and are translated through this map. Plain collision objects are
    // not entered.
    std::unordered_map<const btCollisionObject*, btRigidBody*> copies;
    // Owned, and released through Detour's own function. It stays null when the engine has no
    // navigation mesh.
    dtCrowd* crowd = nullptr;
    btSphereShape sphere{1.0f};
    // Reused for each sphere query and not added to the world, so it takes no part in the
    // simulation.
    btCollisionObject sphereObject;
    std::vector<const btCollisionObject*> overlaps;
    uint64_t frame = 0;

    World() {
        // Installed before any object is added, so that no pair is formed without it.
        world.getPairCache()->setOverlapFilterCallback(&filter);
        sphereObject.setCollisionShape(&sphere);
    }
    // Objects and constraints are declared after the world and so are freed before it. They are
    // taken out here first, or the world would be left with pointers to freed memory.
    ~World() {
        // Constraints go before the bodies they refer to. Counting down keeps the remaining
        // indices valid while the array shrinks.
        for (int i = world.getNumConstraints() - 1; i >= 0; --i) {
            world.removeConstraint(world.getConstraint(i));
        }
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
        }
        if (crowd != nullptr) {
            dtFreeCrowd(crowd);
        }
    }

    // Bodies are rebuilt, but collision shapes are shared with the engine's world, so the engine
    // has to keep those shapes alive for as long as this copy exists.
    void CopyPhysics(const btDiscreteDynamicsWorld& from) {
        world.setGravity(from.getGravity());
        const btCollisionObjectArray& array = from.getCollisionObjectArray();
        for (int i = 0; i < array.size(); ++i) {
            const btCollisionObject* original = array[i];
            const btBroadphaseProxy* proxy = original->getBroadphaseHandle();
            // An object with no proxy has no filter bits to copy; -1 sets every bit.
            const int group = proxy != nullptr ? proxy->m_collisionFilterGroup : -1;
            const int mask = proxy != nullptr ? proxy->m_collisionFilterMask : -1;
            if (const btRigidBody* body = btRigidBody::upcast(original)) {
                // Bullet stores inverse mass: 0.5 gives a mass of 2. Zero marks a body that forces
                // do not move, and is passed on as zero.
                const btScalar mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
                btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr,
                                                              const_cast<btCollisionShape*>(body->getCollisionShape()),
                                                              Inverse(body->getInvInertiaDiagLocal()));
                // With a null motion state, Bullet takes the starting pose from this field.
                info.m_startWorldTransform = body->getWorldTransform();
                info.m_linearDamping = body->getLinearDamping();
                info.m_angularDamping = body->getAngularDamping();
                info.m_friction = body->getFriction();
                info.m_rollingFriction = body->getRollingFriction();
                info.m_restitution = body->getRestitution();
                info.m_linearSleepingThreshold = body->getLinearSleepingThreshold();
                info.m_angularSleepingThreshold = body->getAngularSleepingThreshold();
                auto copy = std::make_unique<btRigidBody>(info);
                // The constructor works out static or not from the mass alone. Kinematic and
                // no-contact-response bits come from here, and must be in place before
                // addRigidBody, which treats static bodies differently.
                copy->setCollisionFlags(body->getCollisionFlags());
                copy->setFlags(body->getFlags());
                copy->setLinearVelocity(body->getLinearVelocity());
                copy->setAngularVelocity(body->getAngularVelocity());
                copy->setLinearFactor(body->getLinearFactor());
                copy->setAngularFactor(body->getAngularFactor());
                copy->setCcdMotionThreshold(body->getCcdMotionThreshold());
                copy->setCcdSweptSphereRadius(body->getCcdSweptSphereRadius());
                world.addRigidBody(copy.get(), group, mask);
                // Has to come after addRigidBody, which gives a moving body the world's gravity
                // and would overwrite a value of the body's own.
                copy->setGravity(body->getGravity());
                // Restores sleep or wakefulness, so that the copy simulates the bodies the engine
                // does. The forcing call is needed because the ordinary setter will not leave
                // Bullet's disabled states. It follows the add, which can itself change the state.
                copy->forceActivationState(body->getActivationState());
                copy->setDeactivationTime(body->getDeactivationTime());
                // Recorded before the move on the next line, after which copy would be null.
                copies[original] = copy.get();
                objects.push_back(std::move(copy));
            } else {
                auto copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(const_cast<btCollisionShape*>(original->getCollisionShape()));
                copy->setWorldTransform(original->getWorldTransform());
                copy->setCollisionFlags(original->getCollisionFlags());
                world.addCollisionObject(copy.get(), group, mask);
                objects.push_back(std::move(copy));
            }
        }
        // Runs once all bodies are copied, since both ends of a constraint are looked up in the
        // map.
        for (int i = 0; i < from.getNumConstraints(); ++i) {
            CopyConstraint(*const_cast<btDiscreteDynamicsWorld&>(from).getConstraint(i));
        }
    }

    void CopyConstraint(btTypedConstraint& original) {
        // An unknown body yields a null entry, and the constraint is then skipped. That covers
        // Bullet's single-body constraints, whose other end is a shared fixed body outside the
        // world.
        btRigidBody* a = copies[&original.getRigidBodyA()];
        btRigidBody* b = copies[&original.getRigidBodyB()];
        if (a == nullptr || b == nullptr) {
            return;
        }

        std::unique_ptr<btTypedConstraint> copy;
        // The type tag is checked before the static_cast, because the getters that follow exist on
        // the concrete class.
        if (original.getConstraintType() == CONETWIST_CONSTRAINT_TYPE) {
            auto& cone = static_cast<btConeTwistConstraint&>(original);
            auto made = std::make_unique<btConeTwistConstraint>(*a, *b, cone.getAFrame(), cone.getBFrame());
            made->setLimit(cone.getSwingSpan1(), cone.getSwingSpan2(), cone.getTwistSpan(), cone.getLimitSoftness(),
                           cone.getBiasFactor(), cone.getRelaxationFactor());
            copy = std::move(made);
        } else if (original.getConstraintType() == HINGE_CONSTRAINT_TYPE) {
            auto& hinge = static_cast<btHingeConstraint&>(original);
            auto made = std::make_unique<btHingeConstraint>(*a, *b, hinge.getAFrame(), hinge.getBFrame());
            made->setLimit(hinge.getLowerLimit(), hinge.getUpperLimit(), hinge.getLimitSoftness(),
                           hinge.getLimitBiasFactor(), hinge.getLimitRelaxationFactor());
            copy = std::move(made);
        } else {
            // Types other than cone-twist and hinge are left out. The constraint counts gathered
            // in RawBlock show how many were lost.
            return;
        }
        // The flag turns off collision between the two linked bodies. The world keeps a plain
        // pointer, while ownership goes to the vector below.
        world.addConstraint(copy.get(), true);
        constraints.push_back(std::move(copy));
    }

    void CopyCrowd(dtCrowd& from, const dtNavMesh& mesh, const dtQueryFilter& filter) {
        crowd = dtAllocCrowd();
        // Detour sets the horizontal query half extent to twice the largest agent radius, so
        // halving recovers it: 1.2 gives 0.6. The agent count is the number of slots, free ones
        // included, so the copy has the same capacity.
        crowd->init(from.getAgentCount(), from.getQueryHalfExtents()[0] / 2, const_cast<dtNavMesh*>(&mesh));
        *crowd->getEditableFilter(0) = filter;
        // Agents choose their avoidance settings by index, so each set is copied into the same
        // slot.
        for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i) {
            crowd->setObstacleAvoidanceParams(i, from.getObstacleAvoidanceParams(i));
        }
        for (int i = 0; i < from.getAgentCount(); ++i) {
            const dtCrowdAgent* agent = from.getAgent(i);
            if (agent == nullptr || !agent->active) {
                continue;
            }
            // Adding can fail with a negative index, and such an agent gets no target. An agent
            // without a target polygon is added but not sent anywhere.
            const int index = crowd->addAgent(agent->npos, &agent->params);
            if (index >= 0 && agent->targetRef != 0) {
                crowd->requestMoveTarget(index, agent->targetRef, agent->targetPos);
            }
        }
    }

    // Moves the kinematic bodies as the engine moved them in one frame of its last block.
    void MoveKinematics(const std::vector<RawWave::KinematicPose>& poses, size_t first, size_t last) {
        // The range is half open. The recorded pointer serves purely as a key and is not followed,
        // and poses of objects with no kinematic copy here are passed over.
        for (size_t i = first; i < last; ++i) {
            const auto found = copies.find(poses[i].body);
            if (found != copies.end() && found->second->isKinematicObject()) {
                found->second->setWorldTransform(poses[i].frame);
            }
        }
    }

    void Ask(const engine::PhysicsWorld::QueryRecord& query) {
        using Kind = engine::PhysicsWorld::QueryRecord::Kind;
        // Answers are thrown away, since the cost of finding them is what counts. For a sphere,
        // origin is the centre and distance the radius, and the end point goes unused.
        const btVector3 from(query.origin.x, query.origin.y, query.origin.z);
        const glm::vec3 end = query.origin + query.direction * query.distance;
        const btVector3 to(end.x, end.y, end.z);
        switch (query.kind) {
            case Kind::Raycast: {
                ClosestRay ray(from, to, query.mask.bits, query.hitTriggers);
                world.rayTest(from, to, ray);
                break;
            }
            case Kind::RaycastAll: {
                AllRay ray(from, to, query.mask.bits, query.hitTriggers);
                world.rayTest(from, to, ray);
                break;
            }
            case Kind::OverlapSphere: {
                overlaps.clear();
                // Keeps the radius above zero: a query of radius 0 is asked with 0.0001.
                sphere.setUnscaledRadius(std::max(query.distance, 1e-4f));
                sphereObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), from));
                SphereContacts contacts(overlaps, query.mask.bits, query.hitTriggers);
                world.contactTest(&sphereObject, contacts);
                break;
            }
        }
    }
};

// Times the engine's physics step and navigation step inside an engine block.
struct RawWave::PartTimer final : engine::FrameProfiler {
    // Systems are matched by address as well as by phase, so the same phase of another system is
    // not counted. Clearing the target first makes Leave ignore phases that do not match.
    void Enter(engine::FramePhase phase, const engine::EngineSystem* system) override {
        _target = nullptr;
        if (phase == engine::FramePhase::SystemFixedStep && system == physics) {
            _target = &physicsSeconds;
        } else if (phase == engine::FramePhase::SystemNavigationStep && system == navigation) {
            _target = &navigationSeconds;
        }
        if (_target != nullptr) {
            _start = std::chrono::steady_clock::now();
        }
    }
    void Leave() override {
        if (_target != nullptr) {
            *_target += Seconds(_start);
        }
    }
    const engine::EngineSystem* physics = nullptr;
    const engine::EngineSystem* navigation = nullptr;
    double physicsSeconds = 0.0;
    double navigationSeconds = 0.0;

private:
    double* _target = nullptr;
    std::chrono::steady_clock::time_point _start;
};

namespace {

// Bullet's tick callbacks on the engine's world (it sets none of its own) time Bullet's own step
// inside our physics step: the library's share of the very same world.
void BeforeBulletStep(btDynamicsWorld* world, btScalar) {
    // The world's user pointer is the _stepTimer that the RawWave constructor installed with these
    // callbacks.
    auto* timer = static_cast<RawWave::StepTimer*>(world->getWorldUserInfo());
    const auto recording = std::chrono::steady_clock::now();
    // Where the engine put its kinematic bodies for this step, for the raw side to do the same.
    const btCollisionObjectArray& objects = world->getCollisionObjectArray();
    // This copying happens inside the engine's timed physics step. Its duration is summed below so
    // that EndEngineBlock can take it off.
    for (int i = 0; i < objects.size(); ++i) {
        if (objects[i]->isKinematicObject()) {
            timer->poses.push_back({objects[i], objects[i]->getWorldTransform()});
        }
    }
    // Stores a running end, not a count. With three kinematic bodies the entries are 3, 6, 9, and
    // the second step's poses are [3, 6).
    timer->frameEnds.push_back(timer->poses.size());
    // Read last, so that Bullet's own time does not include the recording.
    timer->start = std::chrono::steady_clock::now();
    timer->recordingSeconds += std::chrono::duration<double>(timer->start - recording).count();
}

void AfterBulletStep(btDynamicsWorld* world, btScalar) {
    auto* timer = static_cast<RawWave::StepTimer*>(world->getWorldUserInfo());
    timer->seconds += Seconds(timer->start);
}

}  // namespace

RawWave::RawWave(engine::PhysicsWorld& physics, engine::NavigationSystem& navigation)
    : _physics(physics), _navigation(navigation), _timer(std::make_unique<PartTimer>()) {
    // The engine exposes its world as const, while installing callbacks needs write access.
    auto& world = const_cast<btDiscreteDynamicsWorld&>(physics.BulletWorld());
    // True installs the callback that runs before a step, false the one after. Bullet holds one
    // user pointer for both, so both calls must pass the same timer.
    world.setInternalTickCallback(BeforeBulletStep, &_stepTimer, true);
    world.setInternalTickCallback(AfterBulletStep, &_stepTimer, false);
    _timer->physics = &physics;
    _timer->navigation = &navigation;
    // Reserved ahead so that logging up to 65536 queries does not reallocate during a timed block.
    // EndEngineBlock swaps this buffer with _lastQueries, which is why both are sized.
    _queries.reserve(1 << 16);
    _stepTimer.poses.reserve(1 << 14);
    _stepTimer.frameEnds.reserve(64);
    _lastQueries.reserve(1 << 16);
}

// The engine's world holds pointers to this object's query log and step timer, so they are
// withdrawn before those members go.
RawWave::~RawWave() {
    _physics.SetQueryLog(nullptr);
    auto& world = const_cast<btDiscreteDynamicsWorld&>(_physics.BulletWorld());
    world.setInternalTickCallback(nullptr, nullptr, true);
    world.setInternalTickCallback(nullptr, nullptr, false);
}

// Empties what the last block left, then connects the query log and the profiler. The caller runs
// its frames next and closes with EndEngineBlock.
void RawWave::BeginEngineBlock() {
    _stepTimer.seconds = 0.0;
    _stepTimer.recordingSeconds = 0.0;
    _stepTimer.poses.clear();
    _stepTimer.frameEnds.clear();
    _queries.clear();
    _physics.SetQueryLog(&_queries);
    _timer->physicsSeconds = 0.0;
    _timer->navigationSeconds = 0.0;
    engine::Engine::Current().SetProfiler(_timer.get());
}

RawWave::EngineTimes RawWave::EndEngineBlock(double total) {
    engine::Engine::Current().SetProfiler(nullptr);
    _physics.SetQueryLog(nullptr);
    // Swapping hands the recording to RawBlock without a copy. The buffers received in exchange
    // hold older data, which the next BeginEngineBlock clears.
    _lastQueries.swap(_queries);
    _lastPoses.swap(_stepTimer.poses);
    _lastFrameEnds.swap(_stepTimer.frameEnds);
    const double recording = _stepTimer.recordingSeconds;
    // Pose recording ran inside the physics step, so it comes off both the total and the physics
    // time: 50 ms with 2 ms of recording counts as 48. Navigation and Bullet's own step did not
    // contain it.
    return {total - recording, _timer->physicsSeconds - recording, _timer->navigationSeconds, _stepTimer.seconds};
}

// Copies the engine as it stands now, at the end of its block, and steps that copy for the given
// number of frames. A new world each time keeps one block's drift out of the next.
RawWave::Times RawWave::RawBlock(int frames) {
    _world = std::make_unique<World>();
    _world->CopyPhysics(_physics.BulletWorld());
    if (engine::NavMeshWorld* mesh = _navigation.World()) {
        _world->CopyCrowd(mesh->Crowd(), mesh->Mesh(), mesh->Filter());
    }
    // A few untimed steps first: a fresh world has no contact manifolds yet, the engine's has.
    for (int frame = 0; frame < WARM_STEPS; ++frame) {
        // With zero substeps allowed, Bullet advances once by exactly the given time instead of
        // accumulating it into fixed steps.
        _world->world.stepSimulation(STEP, 0, STEP);
    }
    Times times;
    // The log has no frame boundaries, so queries are spread evenly. With 103 over 4 frames, each
    // takes 25 and the last takes 28. The max guards the division against zero frames.
    const size_t perFrame = _lastQueries.size() / static_cast<size_t>(std::max(frames, 1));
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        auto part = std::chrono::steady_clock::now();
        // If fewer steps were recorded than frames asked for, the kinematic bodies stay where they
        // are for the rest.
        if (static_cast<size_t>(frame) < _lastFrameEnds.size()) {
            const size_t step = static_cast<size_t>(frame);
            // The poses are applied inside the physics timing. A step's range starts where the one
            // before it ended, and the first starts at 0.
            _world->MoveKinematics(_lastPoses, step == 0 ? 0 : _lastFrameEnds[step - 1], _lastFrameEnds[step]);
        }
        _world->world.stepSimulation(STEP, 0, STEP);
        times.physics += Seconds(part);
        part = std::chrono::steady_clock::now();
        if (_world->crowd != nullptr) {
            _world->crowd->update(STEP, nullptr);
        }
        times.crowd += Seconds(part);
        part = std::chrono::steady_clock::now();
        const size_t first = static_cast<size_t>(frame) * perFrame;
        // The last frame also takes the remainder of the division, so that no recorded query is
        // dropped.
        const size_t last = frame + 1 == frames ? _lastQueries.size() : first + perFrame;
        for (size_t query = first; query < last; ++query) {
            _world->Ask(_lastQueries[query]);
        }
        times.queries += Seconds(part);
    }
    // Measured over the whole loop, so it can slightly exceed the sum of the three parts.
    times.total = Seconds(start);
    const btDiscreteDynamicsWorld& ours = _physics.BulletWorld();
    // Sizes of both worlds, read before the copy is destroyed, let a reader judge whether the two
    // sides did comparable work.
    _shape.engineObjects = ours.getNumCollisionObjects();
    _shape.rawObjects = _world->world.getNumCollisionObjects();
    _shape.engineConstraints = ours.getNumConstraints();
    _shape.rawConstraints = _world->world.getNumConstraints();
    _shape.enginePairs = ours.getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
    _shape.rawPairs = _world->world.getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
    _shape.engineManifolds = ours.getDispatcher()->getNumManifolds();
    _shape.rawManifolds = _world->world.getDispatcher()->getNumManifolds();
    _shape.engineAgents = 0;
    _shape.rawAgents = 0;
    if (engine::NavMeshWorld* mesh = _navigation.World()) {
        // The agent count covers free slots too, so active agents have to be counted one by one.
        for (int i = 0; i < mesh->Crowd().getAgentCount(); ++i) {
            _shape.engineAgents += mesh->Crowd().getAgent(i)->active ? 1 : 0;
        }
    }
    if (_world->crowd != nullptr) {
        for (int i = 0; i < _world->crowd->getAgentCount(); ++i) {
            _shape.rawAgents += _world->crowd->getAgent(i)->active ? 1 : 0;
        }
    }
    // Released before returning, so that no copy refers to the engine's shapes while the engine
    // runs on.
    _world.reset();
    return times;
}

// Entry i of both lists must come from neighbouring blocks, and raw needs at least as many entries
// as engine. The frame count has to be above zero, as every per-frame figure divides by it.
void RawWave::Summarise(std::vector<EngineTimes>& engine, std::vector<Times>& raw, int frames, PairedResult& result,
                        Split& split) {
    std::vector<double> ratios;
    std::vector<double> physicsRatios;
    std::vector<double> navigationRatios;
    std::vector<double> engineTotal;
    std::vector<double> rawTotal;
    std::vector<double> rawPhysics;
    std::vector<double> rawCrowd;
    std::vector<double> rawQueries;
    std::vector<double> enginePhysics;
    std::vector<double> engineNavigation;
    std::vector<double> ownStepRatios;
    std::vector<double> ownSteps;
    for (size_t i = 0; i < engine.size(); ++i) {
        // The ratio is taken pair by pair before the median, so a slowdown of the machine that
        // hits both halves cancels out. One disturbed pair hardly matters: {1.1, 3.0, 1.2} gives
        // 1.2.
        ratios.push_back(engine[i].total / raw[i].total);
        physicsRatios.push_back(engine[i].physics / raw[i].physics);
        navigationRatios.push_back(engine[i].navigation / raw[i].crowd);
        engineTotal.push_back(engine[i].total);
        rawTotal.push_back(raw[i].total);
        rawPhysics.push_back(raw[i].physics);
        rawCrowd.push_back(raw[i].crowd);
        rawQueries.push_back(raw[i].queries);
        enginePhysics.push_back(engine[i].physics);
        engineNavigation.push_back(engine[i].navigation);
        // Both times come from the same engine block: the whole physics step against the part
        // spent in Bullet. It needs no raw world, so differences in the copy cannot affect it.
        ownStepRatios.push_back(engine[i].physics / engine[i].bulletStep);
        ownSteps.push_back(engine[i].bulletStep);
    }
    // Turns seconds per block into microseconds per frame: 0.12 s over 60 frames is 2000.
    const double perFrame = 1e6 / frames;
    // Assigns the whole struct, so it must come before the split fields set below. The counts are
    // those of the latest RawBlock.
    split = _shape;
    result.ratio = Median(ratios);
    result.engineNanoseconds = Median(engineTotal) * 1e9 / frames;
    result.rawNanoseconds = Median(rawTotal) * 1e9 / frames;
    result.blocks = static_cast<int>(engine.size());
    split.physicsMicroseconds = Median(rawPhysics) * perFrame;
    split.crowdMicroseconds = Median(rawCrowd) * perFrame;
    split.queryMicroseconds = Median(rawQueries) * perFrame;
    // Counts the queries of the last engine block alone, unlike the medians around it.
    split.queriesPerFrame = static_cast<double>(_lastQueries.size()) / frames;
    split.physicsRatio = Median(physicsRatios);
    split.navigationRatio = Median(navigationRatios);
    split.enginePhysicsMicroseconds = Median(enginePhysics) * perFrame;
    split.engineNavigationMicroseconds = Median(engineNavigation) * perFrame;
    split.ownBulletStepMicroseconds = Median(ownSteps) * perFrame;
    split.ownStepRatio = Median(ownStepRatios);
}

}  // namespace bench
