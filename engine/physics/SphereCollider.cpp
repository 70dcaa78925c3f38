/*
 * Supplies a sphere both as a Bullet shape and as triangles, sizing the two through ScaledRadius
 * so that they agree. Neither includes the centre, which ShapeCenter reports separately.
 */
#include "engine/physics/SphereCollider.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/ShapeTriangles.h"

namespace engine {

void SphereCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

namespace {

// Bullet spheres stay round: the largest scale axis sizes them.
float ScaledRadius(float radius, const glm::vec3& scale) {
    // Absolute values let a mirrored scale work: radius 0.5 with scale (1, -3, 2) gives 1.5.
    const glm::vec3 absolute = glm::abs(scale);
    return std::abs(radius) * glm::max(absolute.x, glm::max(absolute.y, absolute.z));
}

}  // namespace

void SphereCollider::AppendShapeTriangles(const glm::vec3& scale, MeshData& mesh) const {
    detail::AppendRoundTriangles(ScaledRadius(_radius, scale), 0.0f, 1, mesh);
}

std::unique_ptr<detail::ColliderShape> SphereCollider::BuildShape(const glm::vec3& scale, bool) const {
    const float radius = ScaledRadius(_radius, scale);
    // The negated test catches NaN, which fails every comparison; a negative radius has already
    // been made positive.
    if (!(radius >= 0.0f)) {
        Log::Error("SphereCollider on '{}': field 'radius' is not a number", GetGameObject().Name());
        return nullptr;
    }
    auto result = std::make_unique<detail::ColliderShape>();
    result->shape = std::make_unique<btSphereShape>(radius);
    return result;
}

}  // namespace engine
