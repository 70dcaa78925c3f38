#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldType.h"

namespace engine {

enum class NavMeshObstacleShape { Box = 0, Capsule = 1 };

template <>
struct EnumTraits<NavMeshObstacleShape> {
    static constexpr EnumEntry entries[] = {{"Box", 0}, {"Capsule", 1}};
};

// A shape that cuts a hole in the navigation mesh while the component is enabled (cover that
// stands, a closed door). The hole appears in the next navigation step; paths and agents route
// around it, and disabling the component restores the mesh. A Capsule carves an upright
// cylinder; a Box turns with the object about the vertical axis only. The hole is the shape grown
// by the mesh's agent radius. An obstacle that moves more than `carveMoveThreshold` (or turns
// more than 2 degrees) is carved again at its new place. Without `carving` it leaves the mesh
// alone.
class NavMeshObstacle final : public Component {
    QUIVER_COMPONENT(NavMeshObstacle)

public:
    static void Reflect(auto& type) {
        type.Field("shape", &NavMeshObstacle::_shape)
            .Field("center", &NavMeshObstacle::_center)
            .Field("size", &NavMeshObstacle::_size)
            .Field("radius", &NavMeshObstacle::_radius)
            .Field("height", &NavMeshObstacle::_height)
            .Field("carving", &NavMeshObstacle::_carving)
            .Field("carveMoveThreshold", &NavMeshObstacle::_carveMoveThreshold);
    }

    NavMeshObstacleShape Shape() const { return _shape; }
    void SetShape(NavMeshObstacleShape shape);
    // In the object's space; the box size and the capsule radius and height scale with the object.
    glm::vec3 Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    glm::vec3 Size() const { return _size; }
    void SetSize(const glm::vec3& size);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    bool Carving() const { return _carving; }
    void SetCarving(bool carving);

    // Whether the mesh currently has this obstacle's hole requested.
    bool IsCarved() const { return _carved != 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;

    void Changed();

    NavMeshObstacleShape _shape = NavMeshObstacleShape::Box;
    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    bool _carving = true;
    float _carveMoveThreshold = 0.1f;

    // Navigation system side.
    uint32_t _carved = 0;
    glm::vec3 _carvedAt{0.0f};
    float _carvedYaw = 0.0f;
    bool _dirty = true;
};

}  // namespace engine
