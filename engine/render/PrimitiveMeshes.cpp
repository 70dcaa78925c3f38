/*
 * Builds simple solid and flat meshes as indexed triangles with a normal and uv for each vertex.
 * The builders append through shared helpers for flat faces, grids bent into a surface, and discs
 * for caps. The helpers do not settle which way a triangle turns, so each builder ends with
 * FixWinding, which reads the normals and so needs them set first. RecalculateNormals works the
 * other way, from winding to normals.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Appends to all three arrays together, so one index reaches a vertex's position, normal and uv.
uint32_t AddVertex(MeshData& mesh, const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
    return static_cast<uint32_t>(mesh.positions.size() - 1);
}

void AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Corners in order around the face; winding is fixed afterwards from the normal.
void AddFace(MeshData& mesh, const glm::vec3 (&corners)[4], const glm::vec3& normal) {
    static constexpr glm::vec2 UVS[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const uint32_t first = AddVertex(mesh, corners[0], normal, UVS[0]);
    for (int corner = 1; corner < 4; ++corner) {
        AddVertex(mesh, corners[corner], normal, UVS[corner]);
    }
    AddTriangle(mesh, first, first + 1, first + 2);
    AddTriangle(mesh, first, first + 2, first + 3);
}

// A grid of rows × (segments + 1) vertices from a function of (u, v) in [0, 1]²; the last
// column repeats the first so that uvs wrap.
template <typename Surface>
void AddGrid(MeshData& mesh, int segments, int rows, Surface surface) {
    const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
    for (int row = 0; row < rows; ++row) {
        // `rows` counts lines of vertices and must be at least 2, or this divides by zero.
        const float v = static_cast<float>(row) / static_cast<float>(rows - 1);
        for (int column = 0; column <= segments; ++column) {
            const float u = static_cast<float>(column) / static_cast<float>(segments);
            glm::vec3 normal;
            const glm::vec3 position = surface(u, v, normal);
            AddVertex(mesh, position, normal, {u, v});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int row = 0; row + 1 < rows; ++row) {
        for (int column = 0; column < segments; ++column) {
            const uint32_t a = first + static_cast<uint32_t>(row) * stride + static_cast<uint32_t>(column);
            // Each cell is split along one diagonal. With 12 segments the stride is 13, so the
            // first cell gives (0, 1, 14) and (0, 14, 13).
            AddTriangle(mesh, a, a + 1, a + stride + 1);
            AddTriangle(mesh, a, a + stride + 1, a + stride);
        }
    }
}

void AddDisc(MeshData& mesh, float radius, float y, int segments, const glm::vec3& normal) {
    const uint32_t centre = AddVertex(mesh, {0, y, 0}, normal, {0.5f, 0.5f});
    // The extra rim vertex repeats the first and closes the disc: with 3 segments the last
    // triangle uses centre + 3 and centre + 4.
    for (int segment = 0; segment <= segments; ++segment) {
        const float angle = glm::two_pi<float>() * static_cast<float>(segment) / static_cast<float>(segments);
        const glm::vec2 rim{std::cos(angle), std::sin(angle)};
        AddVertex(mesh, {rim.x * radius, y, rim.y * radius}, normal, rim * 0.5f + 0.5f);
    }
    for (int segment = 0; segment < segments; ++segment) {
        AddTriangle(mesh, centre, centre + 1 + static_cast<uint32_t>(segment), centre + 2 + static_cast<uint32_t>(segment));
    }
}

// The unit direction after the fraction u of a full turn about Y: 0 gives +X, 0.25 gives +Z.
glm::vec3 Around(float u) {
    const float angle = glm::two_pi<float>() * u;
    return {std::cos(angle), 0.0f, std::sin(angle)};
}

}  // namespace

MeshData PrimitiveMeshes::Box(const glm::vec3& size) {
    MeshData mesh;
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 normal{0.0f};
            normal[axis] = side;
            const int uAxis = (axis + 1) % 3;
            const int vAxis = (axis + 2) % 3;
            glm::vec3 corners[4];
            static constexpr float SIGNS[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int corner = 0; corner < 4; ++corner) {
                corners[corner][axis] = side * h[axis];
                corners[corner][uAxis] = SIGNS[corner][0] * h[uAxis];
                corners[corner][vAxis] = SIGNS[corner][1] * h[vAxis];
            }
            AddFace(mesh, corners, normal);
        }
    }
    // Both sides of an axis use the same corner order, so one face of each pair is turned wrongly
    // until this call.
    FixWinding(mesh);
    return mesh;
}

MeshData PrimitiveMeshes::Plane(const glm::vec2& size, int subdivisions) {
    MeshData mesh;
    const int cells = std::clamp(subdivisions, 1, MAX_SEGMENTS);
    AddGrid(mesh, cells, cells + 1, [&](float u, float v, glm::vec3& normal) {
        normal = {0, 1, 0};
        return glm::vec3((u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y);
    });
    FixWinding(mesh);
    return mesh;
}

MeshData PrimitiveMeshes::Quad(const glm::vec2& size) {
    MeshData mesh;
    const glm::vec2 h = size * 0.5f;
    AddFace(mesh, {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}}, {0, 0, -1});
    FixWinding(mesh);
    return mesh;
}

MeshData PrimitiveMeshes::Sphere(float radius, int segments, int rings) {
    MeshData mesh;
    AddGrid(mesh, std::clamp(segments, 3, MAX_SEGMENTS), std::clamp(rings, 3, MAX_SEGMENTS) + 1, [&](float u, float v, glm::vec3& normal) {
        // v = 0 is the bottom pole, 0.5 the equator and 1 the top pole. The normal has length 1,
        // so scaling it by the radius gives the position.
        const float polar = glm::pi<float>() * (1.0f - v);
        normal = Around(u) * std::sin(polar) + glm::vec3(0, std::cos(polar), 0);
        return normal * radius;
    });
    FixWinding(mesh);
    return mesh;
}

MeshData PrimitiveMeshes::Capsule(float radius, float height, int segments, int capRings) {
    MeshData mesh;
    // Half the straight part: radius 0.5 and height 2 give 0.5. A height under twice the radius
    // gives 0, which leaves a sphere.
    const float halfBody = std::max(height * 0.5f - radius, 0.0f);
    const int capRows = std::clamp(capRings, 2, MAX_SEGMENTS);
    // Rows: the bottom cap from the pole to the equator, then the top cap from the equator.
    const int rows = capRows * 2 + 2;
    AddGrid(mesh, std::clamp(segments, 3, MAX_SEGMENTS), rows, [&](float u, float v, glm::vec3& normal) {
        // Rounding recovers the whole row number from v. With 4 cap rows there are 10 rows: 0 to 4
        // form the bottom cap, 5 to 9 the top. Rows 4 and 5 both lie on the equator, at -halfBody
        // and +halfBody, and the cells between them make the straight wall.
        const int row = static_cast<int>(std::lround(v * static_cast<float>(rows - 1)));
        const bool top = row > capRows;
        const int capRow = top ? row - capRows - 1 : row;
        const float t = static_cast<float>(capRow) / static_cast<float>(capRows);
        const float polar = top ? glm::half_pi<float>() * (1.0f - t) : glm::half_pi<float>() * (2.0f - t);
        normal = Around(u) * std::sin(polar) + glm::vec3(0, std::cos(polar), 0);
        return normal * radius + glm::vec3(0, top ? halfBody : -halfBody, 0);
    });
    FixWinding(mesh);
    return mesh;
}

MeshData PrimitiveMeshes::Cylinder(float radius, float height, int segments) {
    MeshData mesh;
    const int sides = std::clamp(segments, 3, MAX_SEGMENTS);
    const float h = height * 0.5f;
    AddGrid(mesh, sides, 2, [&](float u, float v, glm::vec3& normal) {
        normal = Around(u);
        return normal * radius + glm::vec3(0, v * height - h, 0);
    });
    // The caps have rim vertices of their own; sharing the wall's would bring in its sideways
    // normals and blur the edge.
    AddDisc(mesh, radius, h, sides, {0, 1, 0});
    AddDisc(mesh, radius, -h, sides, {0, -1, 0});
    FixWinding(mesh);
    return mesh;
}

MeshData PrimitiveMeshes::Cone(float radius, float height, int segments) {
    MeshData mesh;
    const int sides = std::clamp(segments, 3, MAX_SEGMENTS);
    const float h = height * 0.5f;
    // The upward tilt of the side normals: radius 0.5 and height 1 give 0.5. The lower bound keeps
    // a height of 0 from dividing by zero.
    const float slope = radius / std::max(height, 1e-6f);
    for (int segment = 0; segment < sides; ++segment) {
        const float u0 = static_cast<float>(segment) / static_cast<float>(sides);
        const float u1 = static_cast<float>(segment + 1) / static_cast<float>(sides);
        // One normal from the middle of the segment serves all three corners, so sides are shaded
        // flat and the tip is added anew for each.
        const glm::vec3 normal = glm::normalize(Around((u0 + u1) * 0.5f) + glm::vec3(0, slope, 0));
        const uint32_t a = AddVertex(mesh, Around(u0) * radius + glm::vec3(0, -h, 0), normal, {u0, 0});
        const uint32_t b = AddVertex(mesh, Around(u1) * radius + glm::vec3(0, -h, 0), normal, {u1, 0});
        const uint32_t tip = AddVertex(mesh, {0, h, 0}, normal, {(u0 + u1) * 0.5f, 1});
        AddTriangle(mesh, a, b, tip);
    }
    AddDisc(mesh, radius, -h, sides, {0, -1, 0});
    FixWinding(mesh);
    return mesh;
}

// Compares each triangle with the sum of its corner normals, which must point outwards. In a
// default Quad the first cross product points to +Z and the normals to -Z, so the order stays. A
// product of exactly 0, as from a triangle without area, also changes nothing.
void PrimitiveMeshes::FixWinding(MeshData& mesh) {
    for (size_t index = 0; index + 2 < mesh.indices.size(); index += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[index]];
        const glm::vec3& b = mesh.positions[mesh.indices[index + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[index + 2]];
        glm::vec3 normal = mesh.normals[mesh.indices[index]] + mesh.normals[mesh.indices[index + 1]] +
                           mesh.normals[mesh.indices[index + 2]];
        // Left-handed: counter-clockwise seen from outside means the right-handed cross points in.
        if (glm::dot(glm::cross(b - a, c - a), normal) > 0.0f) {
            std::swap(mesh.indices[index + 1], mesh.indices[index + 2]);
        }
    }
}

void PrimitiveMeshes::RecalculateNormals(MeshData& mesh) {
    mesh.normals.assign(mesh.positions.size(), glm::vec3(0.0f));
    for (size_t index = 0; index + 2 < mesh.indices.size(); index += 3) {
        const uint32_t a = mesh.indices[index];
        const uint32_t b = mesh.indices[index + 1];
        const uint32_t c = mesh.indices[index + 2];
        // The cross product is twice as long as the triangle's area, which gives the weighting.
        // The minus turns it outwards, provided the winding is already right.
        const glm::vec3 faceNormal = -glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        mesh.normals[a] += faceNormal;
        mesh.normals[b] += faceNormal;
        mesh.normals[c] += faceNormal;
    }
    for (glm::vec3& normal : mesh.normals) {
        const float length = glm::length(normal);
        // A vertex that no triangle uses, or whose sum cancels out, gets +Y instead of a division
        // by zero.
        normal = length > 0.0f ? normal / length : glm::vec3(0, 1, 0);
    }
}

}  // namespace engine
