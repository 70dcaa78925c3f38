/*
 * Turns the size of a box collider into a Bullet shape or into triangles, both from the same
 * scaled half extents. The centre is not applied here but offered through ShapeCenter.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/ShapeTriangles.h"

namespace engine {

void BoxCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider::AppendShapeTriangles(const glm::vec3& scale, MeshData& mesh) const {
    detail::AppendBoxTriangles(glm::abs(_size * scale) * 0.5f, mesh);
}

std::unique_ptr<detail::ColliderShape> BoxCollider::BuildShape(const glm::vec3& scale, bool) const {
    const glm::vec3 halfExtents = glm::abs(_size * scale) * 0.5f;
    // The absolute value has removed negative sizes, so only NaN fails these comparisons. Zero
    // passes and gives a flat box.
    if (!(halfExtents.x >= 0.0f && halfExtents.y >= 0.0f && halfExtents.z >= 0.0f)) {
        Log::Error("BoxCollider on '{}': field 'size' is not a number", GetGameObject().Name());
        return nullptr;
    }
    auto result = std::make_unique<detail::ColliderShape>();
    // A box 0.02 thick has a half extent of 0.01, so its margin drops from Bullet's default of
    // 0.04 to 0.01.
    auto box = std::make_unique<btBoxShape>(bullet::ToBt(halfExtents));
    // Bullet keeps the margin inside a box; a thinner box than twice the margin would grow.
    box->setMargin(std::min(box->getMargin(), glm::min(halfExtents.x, glm::min(halfExtents.y, halfExtents.z))));
    result->shape = std::move(box);
    return result;
}

}  // namespace engine
