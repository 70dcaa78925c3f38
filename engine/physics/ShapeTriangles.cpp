/*
 * Builds triangle surfaces for boxes, capsules and spheres and appends them to a mesh that may
 * already hold others. Both append functions note the vertex and index counts on entry, add their
 * positions, then add indices offset by the old vertex count. They end by passing their own index
 * range to FaceInwards, which settles the winding, so faces may be listed in either direction
 * before that.
 */
#include "engine/physics/ShapeTriangles.h"

#include <cmath>
#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine::detail {
namespace {

// With 8 segments and 2 rings per cap, a round shape has 6 rows, 48 vertices and 64 triangles: 8
// at each pole and 16 in each of the 3 bands between.
constexpr int SEGMENTS = 8;
constexpr int CAP_RINGS = 2;

// Turns every triangle from `firstIndex` on whose cross(b - a, c - a) points away from the
// segment between `start` and `end` (the shape's core), so that all of them face inwards.
void FaceInwards(MeshData& mesh, size_t firstIndex, const glm::vec3& start, const glm::vec3& end) {
    const glm::vec3 along = end - start;
    const float lengthSquared = glm::dot(along, along);
    for (size_t i = firstIndex; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[i]];
        const glm::vec3& b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[i + 2]];
        const glm::vec3 centroid = (a + b + c) / 3.0f;
        // A box passes the same point twice, so the length is 0 and t stays 0 instead of dividing
        // by zero.
        const float t = lengthSquared > 0.0f ? glm::clamp(glm::dot(centroid - start, along) / lengthSquared, 0.0f, 1.0f)
                                             : 0.0f;
        const glm::vec3 outward = centroid - (start + along * t);
        // On a unit box, triangle 0, 1, 3 of -Z has cross (0, 0, 4) and outward z -1, so it stays;
        // 4, 5, 7 of +Z has the same cross but outward z +1, so it is swapped.
        if (glm::dot(glm::cross(b - a, c - a), outward) > 0.0f) {
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
        }
    }
}

// Splits the quad along a-c, so the corners must follow the perimeter; a crossed order would make
// the triangles overlap.
void AddQuad(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

}  // namespace

void AppendBoxTriangles(const glm::vec3& halfExtents, MeshData& mesh) {
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    const size_t firstIndex = mesh.indices.size();
    // Each bit of the corner number picks the sign of one axis: corner 5 (binary 101) is +x, -y,
    // +z.
    for (int corner = 0; corner < 8; ++corner) {
        mesh.positions.emplace_back((corner & 1) ? halfExtents.x : -halfExtents.x,
                                    (corner & 2) ? halfExtents.y : -halfExtents.y,
                                    (corner & 4) ? halfExtents.z : -halfExtents.z);
    }
    AddQuad(mesh, base + 0, base + 1, base + 3, base + 2);  // -Z
    AddQuad(mesh, base + 4, base + 5, base + 7, base + 6);  // +Z
    AddQuad(mesh, base + 0, base + 1, base + 5, base + 4);  // -Y
    AddQuad(mesh, base + 2, base + 3, base + 7, base + 6);  // +Y
    AddQuad(mesh, base + 0, base + 2, base + 6, base + 4);  // -X
    AddQuad(mesh, base + 1, base + 3, base + 7, base + 5);  // +X
    FaceInwards(mesh, firstIndex, glm::vec3(0.0f), glm::vec3(0.0f));
}

void AppendRoundTriangles(float radius, float halfLength, int axis, MeshData& mesh) {
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    const size_t firstIndex = mesh.indices.size();
    const int across1 = (axis + 1) % 3;
    const int across2 = (axis + 2) % 3;
    // Rows from the bottom pole to the top pole; the two equator rows coincide for a sphere.
    const int rows = 2 * CAP_RINGS + 2;
    // Rows 0 to 2 form the bottom cap and rows 3 to 5 the top, so ring 2 is used twice, once at
    // each end of the straight part. Ring 0 gives a polar angle of pi and a height of -radius -
    // halfLength.
    for (int row = 0; row < rows; ++row) {
        const bool top = row > CAP_RINGS;
        const int ring = top ? row - 1 : row;
        const float polar = glm::pi<float>() * (1.0f - static_cast<float>(ring) / (2 * CAP_RINGS));
        const float height = radius * std::cos(polar) + (top ? halfLength : -halfLength);
        const float ringRadius = radius * std::sin(polar);
        // Pole rows also store 8 vertices, all at one point, which keeps the index formula r *
        // SEGMENTS + s the same for every row.
        for (int segment = 0; segment < SEGMENTS; ++segment) {
            const float angle = glm::two_pi<float>() * static_cast<float>(segment) / SEGMENTS;
            glm::vec3 position(0.0f);
            position[axis] = height;
            position[across1] = ringRadius * std::cos(angle);
            position[across2] = ringRadius * std::sin(angle);
            mesh.positions.push_back(position);
        }
    }
    for (int row = 0; row + 1 < rows; ++row) {
        for (int segment = 0; segment < SEGMENTS; ++segment) {
            // Segment 7 joins back to segment 0, closing the surface.
            const int next = (segment + 1) % SEGMENTS;
            const auto at = [base](int r, int s) { return base + static_cast<uint32_t>(r * SEGMENTS + s); };
            // The pole rows are points: their quads fold into single triangles.
            if (row == 0) {
                mesh.indices.insert(mesh.indices.end(), {at(row, segment), at(row + 1, segment), at(row + 1, next)});
            } else if (row + 2 == rows) {
                mesh.indices.insert(mesh.indices.end(), {at(row, segment), at(row + 1, segment), at(row, next)});
            } else {
                AddQuad(mesh, at(row, segment), at(row + 1, segment), at(row + 1, next), at(row, next));
            }
        }
    }
    glm::vec3 start(0.0f);
    glm::vec3 end(0.0f);
    start[axis] = -halfLength;
    end[axis] = halfLength;
    FaceInwards(mesh, firstIndex, start, end);
}

}  // namespace engine::detail
