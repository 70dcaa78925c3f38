#include "engine/physics/CapsuleCollider.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"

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

std::unique_ptr<detail::ColliderShape> CapsuleCollider::BuildShape(const glm::vec3& scale, bool) const {
    int axis = _direction;
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider on '{}': field 'direction' is {} (0, 1 or 2 expected); using 1",
                   GetGameObject().Name(), _direction);
        axis = 1;
    }
    const glm::vec3 absolute = glm::abs(scale);
    const float across = glm::max(absolute[(axis + 1) % 3], absolute[(axis + 2) % 3]);
    const float radius = std::abs(_radius) * across;
    const float height = std::abs(_height) * absolute[axis];
    if (!(radius >= 0.0f && height >= 0.0f)) {
        Log::Error("CapsuleCollider on '{}': fields 'radius' and 'height' must be numbers", GetGameObject().Name());
        return nullptr;
    }
    const float cylinder = glm::max(0.0f, height - 2.0f * radius);
    auto result = std::make_unique<detail::ColliderShape>();
    if (axis == 0) {
        result->shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    } else if (axis == 1) {
        result->shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    } else {
        result->shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    }
    return result;
}

}  // namespace engine
