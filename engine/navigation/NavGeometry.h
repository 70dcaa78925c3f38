#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/MeshData.h"

namespace engine {

// The walkable static geometry of one navigation mesh build, in world space: triangles with an
// area id each. Geometry sources (NavMeshSource, and the providers registered for colliders and
// renderers) add their meshes here; the builder rasterises them and the hash of everything added
// keys the mesh cache.
class NavGeometry {
public:
    // Adds `mesh` placed by `toWorld`. Triangles keep the MeshData winding (counter-clockwise seen
    // from outside); a mirroring matrix is accounted for. [Limit: area 0..31]
    void AddMesh(const MeshData& mesh, const glm::mat4& toWorld, int area);
    // An axis-aligned box of `size` around `center` in the space of `toWorld`: its top is the
    // walkable part, its sides block.
    void AddBox(const glm::vec3& center, const glm::vec3& size, const glm::mat4& toWorld, int area);

    void Clear();
    bool Empty() const { return _areas.empty(); }
    size_t TriangleCount() const { return _areas.size(); }
    size_t VertexCount() const { return _vertices.size() / 3; }

    // Recast's layout: x, y, z per vertex; three indices per triangle, wound so that an upward
    // face counts as walkable; Recast area ids (ours plus one, 0 where not walkable).
    const std::vector<float>& Vertices() const { return _vertices; }
    const std::vector<int>& Triangles() const { return _triangles; }
    const std::vector<uint8_t>& Areas() const { return _areas; }
    glm::vec3 BoundsMin() const { return _boundsMin; }
    glm::vec3 BoundsMax() const { return _boundsMax; }

    uint64_t Hash(uint64_t seed) const;

    // Box geometry in MeshData's convention, for sources and tests.
    static MeshData MakeBox(const glm::vec3& center, const glm::vec3& size);

private:
    std::vector<float> _vertices;
    std::vector<int> _triangles;
    std::vector<uint8_t> _areas;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
};

}  // namespace engine
