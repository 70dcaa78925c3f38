/*
 * Turns mesh data into Bullet shapes, either a convex hull or the exact triangles. BuildShape
 * resolves the mesh, chooses between the two and returns null when the data cannot make a shape.
 * Hulls copy their points, while triangle shapes read the mesh's memory and so carry a share of
 * its ownership. Both setters store a value and then announce the change through ShapeChanged.
 */
#include "engine/physics/MeshCollider.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

// Both objects are function statics because `type` keeps a pointer to `ops` and callers receive a
// reference to `type`.
const FieldType& FieldTypeTraits<std::shared_ptr<const MeshData>, void>::Get() {
    static const CustomFieldOps ops{"meshData", nullptr};
    static const FieldType type = [] {
        FieldType made;
        made.kind = FieldKind::Custom;
        made.name = "meshData";
        made.size = sizeof(std::shared_ptr<const MeshData>);
        made.assign = &detail::Assign<std::shared_ptr<const MeshData>>;
        made.custom = &ops;
        return made;
    }();
    return type;
}

namespace {

// One source serves every MeshCollider in the process.
MeshCollider::MeshSource g_meshSource = nullptr;

// With 4 positions the valid indices are 0 to 3, and 7 indices fail because they do not form whole
// triangles. An empty index list passes, so BuildShape tests for that separately.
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
        // The scale is baked into the points. Passing false skips the bounds update per point;
        // recalcLocalAabb does it once after the loop.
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
    // The scaled shape is a wrapper that refers to the unscaled one, so the result must own both.
    // At scale 1 the wrapper is left out.
    if (scale != glm::vec3(1.0f)) {
        result->shape = std::make_unique<btScaledBvhTriangleMeshShape>(unscaled.get(), bullet::ToBt(scale));
        result->unscaled = std::move(unscaled);
    } else {
        result->shape = std::move(unscaled);
    }
    // The BVH shape holds a plain pointer to this array, and the array points into the mesh, so
    // both travel with the shape.
    result->triangles = std::move(triangles);
    result->meshOwner = mesh;
    return result;
}

}  // namespace

void MeshCollider::SetMeshSource(MeshSource source) {
    g_meshSource = source;
}

// The collider's own mesh wins over the source. The source's answer is not stored, so each call
// asks again and can get different geometry.
std::shared_ptr<const MeshData> MeshCollider::ResolveMesh() const {
    if (_mesh != nullptr || g_meshSource == nullptr) {
        return _mesh;
    }
    return g_meshSource(GetGameObject());
}

void MeshCollider::AppendShapeTriangles(const glm::vec3& scale, MeshData& mesh) const {
    const std::shared_ptr<const MeshData> source = ResolveMesh();
    if (source == nullptr || !IndicesInRange(*source)) {
        return;
    }
    // Taken before appending, since the source's indices count from its own first vertex. If
    // `mesh` already has 8 positions, source index 2 becomes 10.
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    for (const glm::vec3& position : source->positions) {
        mesh.positions.push_back(position * scale);
    }
    for (uint32_t index : source->indices) {
        mesh.indices.push_back(base + index);
    }
}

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
    const std::shared_ptr<const MeshData> mesh = ResolveMesh();
    if (mesh == nullptr || mesh->positions.empty()) {
        Log::Error("MeshCollider on '{}': no mesh; the collider stays out of the world", name);
        return nullptr;
    }
    // The hull needs positions only, so this branch comes before the index check and a mesh
    // without indices can still be convex.
    if (_convex || forDynamicBody || IsTrigger()) {
        if (!_convex && !_warnedConcaveOnDynamic) {
            // The flag is mutable because building is const; it limits the warning to once per
            // collider however often the shape is rebuilt.
            _warnedConcaveOnDynamic = true;
            Log::Warning("MeshCollider on '{}': a non-convex mesh on a dynamic body or a trigger collides as its "
                         "convex hull; set 'convex'",
                         name);
        }
        return BuildHull(*mesh, scale);
    }
    if (mesh->indices.empty() || !IndicesInRange(*mesh)) {
        Log::Error("MeshCollider on '{}': the mesh's triangle indices are missing or out of range", name);
        return nullptr;
    }
    return BuildTriangles(mesh, scale);
}

}  // namespace engine
