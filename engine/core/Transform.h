#pragma once

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectPool.h"

namespace engine {

// Placement of an object: position, rotation and scale relative to its parent, and its place in
// the hierarchy (parent and children in sibling order). Axes are left-handed: +X right, +Y up,
// +Z forward; a positive rotation about +Y turns +Z towards +X. Euler angles are degrees applied
// Z first, then X, then Y, and are reported in [0, 360).
//
// World values are cached and recomputed on demand after a change here or in an ancestor.
class Transform final : public Component {
    QUIVER_COMPONENT(Transform)

public:
    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& position);
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& scale);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    // World scale as the product of the scales up the chain (exact without rotated non-uniform
    // scales).
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    // Turns so that Forward points at `target` and Up leans to `worldUp`; nothing when the
    // target is at this position.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    void Translate(const glm::vec3& worldOffset);
    // Rotates by Euler angles about the object's own axes.
    void Rotate(const glm::vec3& degrees);

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;

    Transform* Parent() const { return _parent; }
    // Moves this object under `parent` (null: to the root of its scene), last among its new
    // siblings. With worldPositionStays it keeps its world placement, otherwise its local one.
    // A parent in another scene moves the subtree to that scene. Refuses cycles.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    size_t ChildCount() const { return _children.size(); }
    Transform& GetChild(size_t index) const { return *_children[index]; }
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    bool IsChildOf(const Transform& ancestor) const;
    // A descendant by a path of names, "Body/Head".
    Transform* Find(std::string_view path) const;

    // Changes whenever the world placement may have changed since it was last read; engine
    // parts that mirror transforms (physics) compare it to see whether they must follow.
    uint64_t Version() const { return _version; }
    // Counts changes to every transform in the process, so that a mirror can skip its scan of
    // versions when nothing has moved.
    static uint64_t ChangeCount() { return s_changeCount; }
    // Counts parent changes of every transform in the process, so that what depends on an
    // object's ancestors (which body a collider belongs to) is looked up again only after one.
    static uint64_t HierarchyChangeCount() { return s_hierarchyChangeCount; }
    // The hierarchy change count when this transform or an ancestor last changed parents: what
    // depends on one object's ancestors is looked up again only after its own have changed.
    uint64_t HierarchySerial() const { return _hierarchySerial; }

    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& rotation);

private:
    friend class GameObject;
    friend class Scene;

    void MarkChanged();
    void StampHierarchy(uint64_t serial);
    void UpdateWorld() const;
    void DetachFromParent();

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*, PoolAllocator<Transform*>> _children;
    static inline uint64_t s_changeCount = 0;
    static inline uint64_t s_hierarchyChangeCount = 0;

    uint64_t _version = 1;
    uint64_t _hierarchySerial = 0;

    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _worldScale{1.0f};
    mutable bool _worldDirty = true;
};

}  // namespace engine
