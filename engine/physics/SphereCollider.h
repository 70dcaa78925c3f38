#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` (metres in object space, scaled by the largest scale axis) centred on
// `center`.
class SphereCollider final : public Collider {
    QUIVER_COMPONENT(SphereCollider)

public:
    static void Reflect(auto& type) {
        Collider::Reflect(type);
        type.Field("center", &SphereCollider::_center).Field("radius", &SphereCollider::_radius);
    }

    glm::vec3 Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    float Radius() const { return _radius; }
    // [Limit: >= 0]
    void SetRadius(float radius);

    std::unique_ptr<detail::ColliderShape> BuildShape(const glm::vec3& scale, bool forDynamicBody) const override;
    void AppendShapeTriangles(const glm::vec3& scale, MeshData& mesh) const override;
    glm::vec3 ShapeCenter() const override { return _center; }

private:
    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
};

}  // namespace engine
