#include "engine/navigation/NavGeometry.h"

#include <cassert>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/navigation/NavArea.h"
#include "engine/navigation/NavHash.h"

namespace engine {

void NavGeometry::AddMesh(const MeshData& mesh, const glm::mat4& toWorld, int area) {
    assert(NavArea::IsValid(area) && "Navigation areas are 0..31");
    const int first = static_cast<int>(VertexCount());
    for (const glm::vec3& position : mesh.positions) {
        const glm::vec3 world = glm::vec3(toWorld * glm::vec4(position, 1.0f));
        if (Empty() && _vertices.empty()) {
            _boundsMin = _boundsMax = world;
        }
        _boundsMin = glm::min(_boundsMin, world);
        _boundsMax = glm::max(_boundsMax, world);
        _vertices.insert(_vertices.end(), {world.x, world.y, world.z});
    }
    // Our triangles are counter-clockwise seen from outside in a left-handed frame; Recast takes an
    // upward face to be the one whose edges turn the other way, so two corners swap, unless the
    // matrix mirrors the mesh, which already reversed them.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
    const uint8_t recastArea = area == NavArea::NOT_WALKABLE ? 0 : static_cast<uint8_t>(area + 1);
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const int a = first + static_cast<int>(mesh.indices[i]);
        const int b = first + static_cast<int>(mesh.indices[i + 1]);
        const int c = first + static_cast<int>(mesh.indices[i + 2]);
        if (mirrored) {
            _triangles.insert(_triangles.end(), {a, b, c});
        } else {
            _triangles.insert(_triangles.end(), {a, c, b});
        }
        _areas.push_back(recastArea);
    }
}

void NavGeometry::AddBox(const glm::vec3& center, const glm::vec3& size, const glm::mat4& toWorld, int area) {
    AddMesh(MakeBox(center, size), toWorld, area);
}

void NavGeometry::Clear() {
    _vertices.clear();
    _triangles.clear();
    _areas.clear();
    _boundsMin = _boundsMax = glm::vec3(0.0f);
}

uint64_t NavGeometry::Hash(uint64_t seed) const {
    NavHash hash(seed);
    hash.AddSpan(std::span<const float>(_vertices));
    hash.AddSpan(std::span<const int>(_triangles));
    hash.AddSpan(std::span<const uint8_t>(_areas));
    return hash.Value();
}

MeshData NavGeometry::MakeBox(const glm::vec3& center, const glm::vec3& size) {
    MeshData mesh;
    const glm::vec3 half = size * 0.5f;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        mesh.positions.push_back(center + sign * half);
    }
    // Faces as corner quads; each is wound so that its turn, in the left-handed frame, is
    // counter-clockwise seen from outside (the cross product of its edges points inwards).
    const uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& face : faces) {
        uint32_t quad[4] = {face[0], face[1], face[2], face[3]};
        const glm::vec3 a = mesh.positions[quad[0]];
        const glm::vec3 b = mesh.positions[quad[1]];
        const glm::vec3 c = mesh.positions[quad[2]];
        const glm::vec3 faceCenter = (a + c) * 0.5f;
        if (glm::dot(glm::cross(b - a, c - a), faceCenter - center) > 0.0f) {
            std::swap(quad[1], quad[3]);
        }
        mesh.indices.insert(mesh.indices.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
    }
    return mesh;
}

}  // namespace engine
