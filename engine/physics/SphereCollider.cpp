#include "engine/physics/SphereCollider.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

void SphereCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

std::unique_ptr<detail::ColliderShape> SphereCollider::BuildShape(const glm::vec3& scale, bool) const {
    const glm::vec3 absolute = glm::abs(scale);
    const float radius = std::abs(_radius) * glm::max(absolute.x, glm::max(absolute.y, absolute.z));
    if (!(radius >= 0.0f)) {
        Log::Error("SphereCollider on '{}': field 'radius' is not a number", GetGameObject().Name());
        return nullptr;
    }
    auto result = std::make_unique<detail::ColliderShape>();
    result->shape = std::make_unique<btSphereShape>(radius);
    return result;
}

}  // namespace engine
