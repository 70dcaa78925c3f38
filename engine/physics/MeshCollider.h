#pragma once

#include <memory>

#include "engine/core/FieldType.h"
#include "engine/core/MeshData.h"
#include "engine/physics/Collider.h"

namespace engine {

// Shared geometry as a designer field, so that template copies share the mesh. Content gives it
// through a reader registered for the kind "meshData" by the part that loads meshes.
template <>
struct FieldTypeTraits<std::shared_ptr<const MeshData>, void> {
    static const FieldType& Get();
};

// A collider shaped like a mesh: its triangles as they are, or with `convex` their convex hull.
// Bullet moves only convex shapes freely, so a triangle mesh on a dynamic body collides as its
// hull (with a warning once); static colliders and kinematic bodies keep the triangles. The
// collider shares the mesh with whoever else holds it and reads it whenever the shape is rebuilt.
// With no mesh of its own it asks the mesh source (set by the part that draws meshes) for the
// geometry its object shows.
class MeshCollider final : public Collider {
    QUIVER_COMPONENT(MeshCollider)

public:
    using MeshSource = std::shared_ptr<const MeshData> (*)(const GameObject& object);

    static void Reflect(auto& type) {
        Collider::Reflect(type);
        type.Field("convex", &MeshCollider::_convex).Field("sharedMesh", &MeshCollider::_mesh);
    }

    // Where colliders without a mesh of their own find one; null (the default) finds nothing.
    static void SetMeshSource(MeshSource source);

    bool Convex() const { return _convex; }
    void SetConvex(bool convex);
    const std::shared_ptr<const MeshData>& Mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const MeshData> mesh);

    std::unique_ptr<detail::ColliderShape> BuildShape(const glm::vec3& scale, bool forDynamicBody) const override;
    void AppendShapeTriangles(const glm::vec3& scale, MeshData& mesh) const override;
    bool ShapeDependsOnMotion() const override { return !_convex; }

private:
    // The collider's own mesh, or the mesh source's.
    std::shared_ptr<const MeshData> ResolveMesh() const;

    bool _convex = false;
    std::shared_ptr<const MeshData> _mesh;
    mutable bool _warnedConcaveOnDynamic = false;
};

}  // namespace engine
