#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (full edge lengths, metres in object space) centred on `center`.
class BoxCollider final : public Collider {
    QUIVER_COMPONENT(BoxCollider)

public:
    static void Reflect(auto& type) {
        Collider::Reflect(type);
        type.Field("center", &BoxCollider::_center).Field("size", &BoxCollider::_size);
    }

    glm::vec3 Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    glm::vec3 Size() const { return _size; }
    // [Limit: each >= 0]
    void SetSize(const glm::vec3& size);

    std::unique_ptr<detail::ColliderShape> BuildShape(const glm::vec3& scale, bool forDynamicBody) const override;
    void AppendShapeTriangles(const glm::vec3& scale, MeshData& mesh) const override;
    glm::vec3 ShapeCenter() const override { return _center; }

private:
    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
};

}  // namespace engine
