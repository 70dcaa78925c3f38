#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldType.h"

namespace engine {

class NavGeometry;

enum class NavMeshSourceShape { Box = 0, Mesh = 1 };

template <>
struct EnumTraits<NavMeshSourceShape> {
    static constexpr EnumEntry entries[] = {{"Box", 0}, {"Mesh", 1}};
};

// Static walkable geometry written straight into content, for levels (and tests) whose floors are
// not colliders or rendered meshes: a box, or a triangle list in the object's space (`vertices`
// and `indices`, three per triangle, counter-clockwise seen from above for a floor).
class NavMeshSource final : public Component {
    QUIVER_COMPONENT(NavMeshSource)

public:
    static void Reflect(auto& type) {
        type.Field("shape", &NavMeshSource::_shape)
            .Field("center", &NavMeshSource::_center)
            .Field("size", &NavMeshSource::_size)
            .Field("vertices", &NavMeshSource::_vertices)
            .Field("indices", &NavMeshSource::_indices)
            .Field("area", &NavMeshSource::_area);
    }

    NavMeshSourceShape Shape() const { return _shape; }
    void SetBox(const glm::vec3& center, const glm::vec3& size);
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices);
    // -1 takes the area from a NavMeshModifier above or the surface's default.
    int Area() const { return _area; }
    void SetArea(int area) { _area = area; }

    // Adds this source's triangles; bad indices are reported (naming the object) and skipped.
    void Collect(NavGeometry& geometry, int area) const;

private:
    NavMeshSourceShape _shape = NavMeshSourceShape::Box;
    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
    std::vector<glm::vec3> _vertices;
    std::vector<int> _indices;
    int _area = -1;
};

}  // namespace engine
