/*
 * Places the mesh's local bounds in the world, or falls back to the object's position without a
 * mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Bounds MeshRenderer::WorldBounds() const {
    if (!_mesh) {
        return {GetTransform().Position(), glm::vec3(0.0f)};
    }
    return _mesh->LocalBounds().Transformed(GetTransform().LocalToWorldMatrix());
}

}  // namespace engine
