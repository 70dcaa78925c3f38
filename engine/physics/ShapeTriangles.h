#pragma once

// Surfaces of the primitive collider shapes as triangles, for Collider::GetWorldTriangles.
// Internal to engine/physics.

#include <glm/vec3.hpp>

#include "engine/core/MeshData.h"

namespace engine::detail {

// A box centred on the origin.
void AppendBoxTriangles(const glm::vec3& halfExtents, MeshData& mesh);
// A capsule along `axis` (0 = X, 1 = Y, 2 = Z) whose cap centres sit `halfLength` either side of
// the origin; a half length of 0 gives a sphere. Eight segments around, two rings per cap.
void AppendRoundTriangles(float radius, float halfLength, int axis, MeshData& mesh);

}  // namespace engine::detail
