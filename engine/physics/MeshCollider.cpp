#include "engine/physics/MeshCollider.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {
namespace {

bool IndicesInRange(const MeshData& mesh) {
    for (uint32_t index : mesh.indices) {
        if (index >= mesh.positions.size()) {
            return false;
        }
    }
    return mesh.indices.size() % 3 == 0;
}

std::unique_ptr<detail::ColliderShape> BuildHull(const MeshData& mesh, const glm::vec3& scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& position : mesh.positions) {
        hull->addPoint(bullet::ToBt(position * scale), false);
    }
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    auto result = std::make_unique<detail::ColliderShape>();
    result->shape = std::move(hull);
    return result;
}

std::unique_ptr<detail::ColliderShape> BuildTriangles(const std::shared_ptr<const MeshData>& mesh,
                                                      const glm::vec3& scale) {
    // Bullet reads the mesh's own memory; the shape keeps the mesh alive.
    auto triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh->TriangleCount()),
        reinterpret_cast<int*>(const_cast<uint32_t*>(mesh->indices.data())), 3 * static_cast<int>(sizeof(uint32_t)),
        static_cast<int>(mesh->positions.size()),
        reinterpret_cast<btScalar*>(const_cast<glm::vec3*>(mesh->positions.data())),
        static_cast<int>(sizeof(glm::vec3)));
    auto result = std::make_unique<detail::ColliderShape>();
    auto unscaled = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    if (scale != glm::vec3(1.0f)) {
        result->shape = std::make_unique<btScaledBvhTriangleMeshShape>(unscaled.get(), bullet::ToBt(scale));
        result->unscaled = std::move(unscaled);
    } else {
        result->shape = std::move(unscaled);
    }
    result->triangles = std::move(triangles);
    result->meshOwner = mesh;
    return result;
}

}  // namespace

void MeshCollider::SetConvex(bool convex) {
    _convex = convex;
    ShapeChanged();
}

void MeshCollider::SetMesh(std::shared_ptr<const MeshData> mesh) {
    _mesh = std::move(mesh);
    ShapeChanged();
}

std::unique_ptr<detail::ColliderShape> MeshCollider::BuildShape(const glm::vec3& scale, bool forDynamicBody) const {
    const std::string& name = GetGameObject().Name();
    if (_mesh == nullptr || _mesh->positions.empty()) {
        Log::Error("MeshCollider on '{}': no mesh; the collider stays out of the world", name);
        return nullptr;
    }
    if (_convex || forDynamicBody || IsTrigger()) {
        if (!_convex && !_warnedConcaveOnDynamic) {
            _warnedConcaveOnDynamic = true;
            Log::Warning("MeshCollider on '{}': a non-convex mesh on a dynamic body or a trigger collides as its "
                         "convex hull; set 'convex'",
                         name);
        }
        return BuildHull(*_mesh, scale);
    }
    if (_mesh->indices.empty() || !IndicesInRange(*_mesh)) {
        Log::Error("MeshCollider on '{}': the mesh's triangle indices are missing or out of range", name);
        return nullptr;
    }
    return BuildTriangles(_mesh, scale);
}

}  // namespace engine
