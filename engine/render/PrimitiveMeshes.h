#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/MeshData.h"

namespace engine {

// Low-poly procedural shapes, centred on the origin with Y up, with normals and uvs. Triangles
// follow MeshData's rule: counter-clockwise seen from outside in our left-handed space (so
// cross(b - a, c - a) points into the shape). Segment and ring counts are clamped to
// 3..MAX_SEGMENTS (a plane's subdivisions to 1..MAX_SEGMENTS), so no count makes a mesh of more
// than about 66,000 vertices.
class PrimitiveMeshes {
public:
    static constexpr int MAX_SEGMENTS = 256;

    // Flat faces.
    static MeshData Box(const glm::vec3& size = glm::vec3(1.0f));
    // Facing +Y, on the XZ plane.
    static MeshData Plane(const glm::vec2& size = glm::vec2(10.0f), int subdivisions = 1);
    // Facing -Z (towards a camera at the origin looking down +Z), on the XY plane.
    static MeshData Quad(const glm::vec2& size = glm::vec2(1.0f));
    static MeshData Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
    // Along Y; `height` includes both caps (at least 2 × radius).
    static MeshData Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int capRings = 4);
    // Along Y, capped.
    static MeshData Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 12);
    // Base at -height/2, tip at +height/2.
    static MeshData Cone(float radius = 0.5f, float height = 1.0f, int segments = 12);

    // Turns every triangle whose winding disagrees with its first vertex's normal.
    static void FixWinding(MeshData& mesh);
    // Smooth normals from the triangles (area weighted).
    static void RecalculateNormals(MeshData& mesh);
};

}  // namespace engine
