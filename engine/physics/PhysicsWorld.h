#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/MeshData.h"
#include "engine/physics/RaycastHit.h"

class btCollisionShape;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Engine;
class Joint;
class Rigidbody;
struct PhysicsBody;

// The physics world of a run, on Bullet: it takes part in the frame loop as an engine system and
// simulates one step per fixed step of game time (so time scale slows it), then writes dynamic
// bodies back to their transforms and delivers the contacts that began in the step.
//
// Components join and leave it from their OnEnable and OnDisable; leaving takes effect at once,
// joining by the next step or query. Contacts are buffered during the step and delivered after
// it, ordered by the colliders' creation order; callbacks may change anything, including the
// world. One per engine; Physics reaches the running engine's.
class PhysicsWorld final : public EngineSystem {
public:
    struct Impl;

    // One query as it was asked, for benchmarks that ask the library the same.
    struct QueryRecord {
        enum class Kind : uint8_t { Raycast, RaycastAll, OverlapSphere };
        Kind kind = Kind::Raycast;
        glm::vec3 origin{0.0f};  // The sphere's centre for an overlap.
        glm::vec3 direction{0.0f};
        float distance = 0.0f;  // The ray's length, or the sphere's radius.
        LayerMask mask{};
        bool hitTriggers = false;
    };

    // Joins `engine`'s frame loop until destroyed. Destroy it before the engine or after: either
    // way components still in it let go of it.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Metres per second squared; (0, -9.81, 0) unless set.
    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    // Draws collider outlines and contacts through DebugDraw each frame while both this and
    // DebugDraw are enabled.
    bool DebugDrawEnabled() const { return _debugDrawEnabled; }
    void SetDebugDrawEnabled(bool enabled) { _debugDrawEnabled = enabled; }

    // Queries; see Physics for the contract.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                 RaycastHit& hit, QueryTriggers triggers);
    size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                      std::vector<RaycastHit>& hits, QueryTriggers triggers);
    size_t OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, std::vector<Collider*>& colliders,
                         QueryTriggers triggers);

    // Brings transforms moved since the last step into the world; queries do it themselves.
    void SyncTransforms();

    // Appends the world-space triangles of every static collider (no body, not a trigger) whose
    // object's layer is in `mask`, in creation order: the walkable geometry a navigation mesh
    // is built from.
    void GetStaticGeometry(LayerMask mask, MeshData& mesh);

    // Objects in the Bullet world (bodies, static colliders, triggers).
    size_t ObjectCount() const;

    // For benchmarks that compare a frame with the library's own work: the Bullet world itself
    // (read it; change nothing in it), and a list every query from now on is appended to (null:
    // none; not owned, and appending may allocate).
    const btDiscreteDynamicsWorld& BulletWorld() const;
    void SetQueryLog(std::vector<QueryRecord>* log) { _queryLog = log; }

    void FixedStep(float deltaTime) override;
    void Render() override;

    // Component side.
    void AddRigidbody(Rigidbody& rigidbody);
    void RemoveRigidbody(Rigidbody& rigidbody);
    void RigidbodyChanged(Rigidbody& rigidbody);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);

private:
    bool HitsTriggers(QueryTriggers triggers) const;

    // Joins pending colliders, rebuilds changed bodies and makes waiting joints.
    void Flush();
    void PlacePendingColliders();
    void CreateSoloBody(Collider& collider);
    void RebuildBody(PhysicsBody& body);
    btCollisionShape* ChooseBodyShape(PhysicsBody& body);
    void ApplyBodyProperties(PhysicsBody& body);
    void AddToBullet(PhysicsBody& body);
    void RemoveFromBullet(PhysicsBody& body);
    void DestroyBody(PhysicsBody& body);
    void DetachCollider(Collider& collider);
    void Repend(Collider& collider);
    void MarkDirty(PhysicsBody& body);
    Rigidbody* FindAttachedRigidbody(const Collider& collider) const;

    // Brings moved transforms into the world; with a step's delta, also turns kinematic moves into
    // velocities and notes the velocities contacts report.
    void Sync(float deltaTime);
    // `stepping`: a step follows, which updates bounding boxes and kinematic velocities itself.
    void SyncBody(PhysicsBody& body, bool stepping, bool layersChanged);
    void SyncCompoundChildren(PhysicsBody& body, bool stepping);
    bool SoloNeedsRebuild(PhysicsBody& body) const;
    // Whether the collider's body is no longer `expected`; walks its ancestors only when the
    // attachments may have changed since it was last checked.
    bool AttachmentChanged(Collider& collider, const Rigidbody* expected) const;
    void WriteBack();

    void DetachAll();

    void LogQuery(QueryRecord::Kind kind, const glm::vec3& origin, const glm::vec3& direction, float distance,
                  LayerMask mask, QueryTriggers triggers);

    Engine& _engine;
    std::unique_ptr<Impl> _impl;
    std::vector<QueryRecord>* _queryLog = nullptr;
    bool _queriesHitTriggers = true;
    bool _debugDrawEnabled = true;
};

}  // namespace engine
