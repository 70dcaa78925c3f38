#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct PhysicsBody;

namespace detail {
struct ColliderShape;
}

// Base of the collider components. A collider is in the world while it is enabled and its object
// is active. It belongs to the nearest Rigidbody on its own object or an ancestor; the colliders
// of one body form one compound shape. A collider with no body is static (it may still be moved
// by its transform, which teleports it). A trigger pushes nothing; it reports OnTriggerEnter
// instead of OnCollisionEnter, and always sits in the world as its own object that follows its
// transform.
//
// Sizes are in the object's own space: the shape is scaled by the transform's lossy scale.
class Collider : public Component {
    QUIVER_COMPONENT(Collider)

public:
    ~Collider() override;

    static void Reflect(auto& type) { type.Field("isTrigger", &Collider::_isTrigger); }

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);

    // The body this collider moves with, or null when it is static. Valid while in the world.
    Rigidbody* AttachedRigidbody() const { return _attachedRigidbody; }

    // A number given at construction in creation order; contacts and overlaps are ordered by it.
    uint64_t Sequence() const { return _sequence; }

    // Engine side: the Bullet shape for a lossy scale, or null when the collider's data cannot make
    // one (reported through Log). `forDynamicBody` asks for a shape Bullet can move freely.
    virtual std::unique_ptr<detail::ColliderShape> BuildShape(const glm::vec3& scale, bool forDynamicBody) const = 0;
    // True when BuildShape's result depends on forDynamicBody.
    virtual bool ShapeDependsOnMotion() const { return false; }
    // Where the shape's own origin sits in the object's space (unscaled).
    virtual glm::vec3 ShapeCenter() const { return glm::vec3(0.0f); }

    // Appends the collider's surface as world-space triangles (positions and indices only), as
    // physics sees it now: the shape sized by the transform's lossy scale and placed at its
    // centre. Round shapes come out as low-poly hulls. Triangles follow MeshData's winding
    // (cross(b - a, c - a) points into the shape). For navigation mesh building and debug views.
    void GetWorldTriangles(MeshData& mesh) const;
    // The same surface in the shape's own frame, sized for `scale`.
    virtual void AppendShapeTriangles(const glm::vec3& scale, MeshData& mesh) const = 0;
    PhysicsBody* Body() const { return _body; }

protected:
    Collider();

    void OnEnable() override;
    void OnDisable() override;

    // Call after changing anything that shapes the collider.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    bool _isTrigger = false;

    // World side.
    uint64_t _sequence = 0;
    PhysicsWorld* _world = nullptr;
    PhysicsBody* _body = nullptr;
    Rigidbody* _attachedRigidbody = nullptr;
    std::unique_ptr<detail::ColliderShape> _shape;
    uint64_t _transformVersion = 0;
    // The world's attachment serial when the body this collider belongs to was last checked
    // (colliders on their own), or its transform's hierarchy serial (a body's colliders: bodies
    // added or removed above them place them again themselves).
    uint64_t _attachmentChecked = 0;
    int _childIndex = -1;
    bool _pending = false;
};

}  // namespace engine
