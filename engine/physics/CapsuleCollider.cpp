/*
 * Turns the capsule's fields and a lossy scale into either a Bullet shape or debug and navigation
 * triangles. Both paths go through Scaled, so the triangles match the size and axis of the
 * simulated shape. The setters store the raw value and then call ShapeChanged, which passes the
 * change on if the collider is in a world.
 */
#include "engine/physics/CapsuleCollider.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/ShapeTriangles.h"

namespace engine {

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    _direction = direction;
    ShapeChanged();
}

CapsuleCollider::Dimensions CapsuleCollider::Scaled(const glm::vec3& scale) const {
    Dimensions dimensions;
    // An out-of-range direction falls back to Y here without a message, which also keeps the
    // indexing below within 0..2.
    dimensions.axis = _direction >= 0 && _direction <= 2 ? _direction : 1;
    const glm::vec3 absolute = glm::abs(scale);
    // The modulo picks the two axes across the capsule: axis 2 gives 0 and 1. With the default
    // radius 0.5 and height 2 along Y, scale (1, 2, 3) gives across 3, radius 1.5, scaled height 4
    // and cylinder 4 - 3 = 1.
    const float across = glm::max(absolute[(dimensions.axis + 1) % 3], absolute[(dimensions.axis + 2) % 3]);
    dimensions.radius = std::abs(_radius) * across;
    const float height = std::abs(_height) * absolute[dimensions.axis];
    dimensions.cylinder = glm::max(0.0f, height - 2.0f * dimensions.radius);
    return dimensions;
}

void CapsuleCollider::AppendShapeTriangles(const glm::vec3& scale, MeshData& mesh) const {
    const Dimensions dimensions = Scaled(scale);
    // The helper is given half the straight part, whereas Bullet's constructors in BuildShape take
    // its whole length.
    detail::AppendRoundTriangles(dimensions.radius, dimensions.cylinder * 0.5f, dimensions.axis, mesh);
}

std::unique_ptr<detail::ColliderShape> CapsuleCollider::BuildShape(const glm::vec3& scale, bool) const {
    if (_direction < 0 || _direction > 2) {
        Log::Error("CapsuleCollider on '{}': field 'direction' is {} (0, 1 or 2 expected); using 1",
                   GetGameObject().Name(), _direction);
    }
    const Dimensions dimensions = Scaled(scale);
    // Written as a negated test so that a NaN radius, which fails any comparison, is refused too.
    if (!(dimensions.radius >= 0.0f && dimensions.cylinder >= 0.0f)) {
        Log::Error("CapsuleCollider on '{}': fields 'radius' and 'height' must be numbers", GetGameObject().Name());
        return nullptr;
    }
    auto result = std::make_unique<detail::ColliderShape>();
    if (dimensions.axis == 0) {
        result->shape = std::make_unique<btCapsuleShapeX>(dimensions.radius, dimensions.cylinder);
    } else if (dimensions.axis == 1) {
        result->shape = std::make_unique<btCapsuleShape>(dimensions.radius, dimensions.cylinder);
    } else {
        result->shape = std::make_unique<btCapsuleShapeZ>(dimensions.radius, dimensions.cylinder);
    }
    return result;
}

}  // namespace engine
