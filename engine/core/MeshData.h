#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Geometry on the CPU side, in the mesh's own space: what the renderer uploads, what mesh
// colliders and the navigation mesh builder read. Triangles are counter-clockwise seen from
// outside (front faces), three indices each.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // Empty or one per position.
    std::vector<glm::vec2> uvs;      // Empty or one per position.
    std::vector<uint32_t> indices;

    size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
