#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along `direction` (0 = X, 1 = Y, 2 = Z of the object) centred on `center`. `height`
// is the full length including both caps; a height below twice the radius makes a sphere.
class CapsuleCollider final : public Collider {
    QUIVER_COMPONENT(CapsuleCollider)

public:
    static void Reflect(auto& type) {
        Collider::Reflect(type);
        type.Field("center", &CapsuleCollider::_center)
            .Field("radius", &CapsuleCollider::_radius)
            .Field("height", &CapsuleCollider::_height)
            .Field("direction", &CapsuleCollider::_direction);
    }

    glm::vec3 Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    // [Limit: 0..2]
    int Direction() const { return _direction; }
    void SetDirection(int direction);

    std::unique_ptr<detail::ColliderShape> BuildShape(const glm::vec3& scale, bool forDynamicBody) const override;
    void AppendShapeTriangles(const glm::vec3& scale, MeshData& mesh) const override;
    glm::vec3 ShapeCenter() const override { return _center; }

private:
    struct Dimensions {
        int axis = 1;
        float radius = 0.0f;
        float cylinder = 0.0f;  // The straight part between the caps.
    };
    // Sizes as the shape is built: the radius by the larger of the two scales across the axis.
    Dimensions Scaled(const glm::vec3& scale) const;

    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace engine
