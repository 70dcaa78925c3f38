#pragma once

#include <memory>

#include "engine/core/MeshData.h"
#include "engine/physics/Collider.h"

namespace engine {

// A collider shaped like a mesh: its triangles as they are, or with `convex` their convex hull.
// Bullet moves only convex shapes freely, so a triangle mesh on a dynamic body collides as its
// hull (with a warning once); static colliders and kinematic bodies keep the triangles. The
// collider shares the mesh with whoever else holds it and reads it whenever the shape is rebuilt.
class MeshCollider final : public Collider {
    QUIVER_COMPONENT(MeshCollider)

public:
    static void Reflect(auto& type) {
        Collider::Reflect(type);
        type.Field("convex", &MeshCollider::_convex);
    }

    bool Convex() const { return _convex; }
    void SetConvex(bool convex);
    const std::shared_ptr<const MeshData>& Mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const MeshData> mesh);

    std::unique_ptr<detail::ColliderShape> BuildShape(const glm::vec3& scale, bool forDynamicBody) const override;

private:
    bool _convex = false;
    std::shared_ptr<const MeshData> _mesh;
    mutable bool _warnedConcaveOnDynamic = false;
};

}  // namespace engine
