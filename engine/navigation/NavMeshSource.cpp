/*
 * Turns the geometry held by a component, a box or a triangle list, into triangles placed in the
 * world for a navigation build. The shape field picks which data Collect hands over, and each
 * setter switches it; the other shape's data stays stored but unused.
 */
#include "engine/navigation/NavMeshSource.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavGeometry.h"

namespace engine {

void NavMeshSource::SetBox(const glm::vec3& center, const glm::vec3& size) {
    _shape = NavMeshSourceShape::Box;
    _center = center;
    _size = size;
}

void NavMeshSource::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices) {
    _shape = NavMeshSourceShape::Mesh;
    _vertices = std::move(vertices);
    _indices = std::move(indices);
}

void NavMeshSource::Collect(NavGeometry& geometry, int area) const {
    const glm::mat4& toWorld = GetTransform().LocalToWorldMatrix();
    if (_shape == NavMeshSourceShape::Box) {
        geometry.AddBox(_center, _size, toWorld, area);
        return;
    }
    if (_indices.size() % 3 != 0) {
        Log::Error("NavMeshSource on '{}': field 'indices' has {} entries, not a multiple of 3; the last triangle "
                   "is left out",
                   Name(), _indices.size());
    }
    MeshData mesh;
    mesh.positions = _vertices;
    // Comparing i + 2 avoids an unsigned subtraction, so an empty list gives no triangles. With 7
    // indices the triangles at 0 and 3 are taken and the entry at 6 is dropped.
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        bool inside = true;
        for (size_t k = i; k < i + 3; ++k) {
            inside &= _indices[k] >= 0 && static_cast<size_t>(_indices[k]) < _vertices.size();
        }
        if (!inside) {
            Log::Error("NavMeshSource on '{}': field 'indices' names a vertex outside 0..{} in triangle {}; it is "
                       "left out",
                       Name(), _vertices.size(), i / 3);
            // Only this triangle is lost; the positions were copied whole, so the other indices
            // still fit.
            continue;
        }
        // Content lists a floor counter-clockwise seen from above, as MeshData does.
        for (size_t k = i; k < i + 3; ++k) {
            mesh.indices.push_back(static_cast<uint32_t>(_indices[k]));
        }
    }
    geometry.AddMesh(mesh, toWorld, area);
}

}  // namespace engine
