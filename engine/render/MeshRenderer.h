#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a mesh at its object's placement. The mesh is a field of the renderer itself (no
// separate mesh-holder component): one component per visible object, and colliders that want
// the same geometry read it from here or from the Mesh asset. Renderers that share a mesh and
// a material mode and texture are drawn together in one instanced call.
class MeshRenderer final : public Renderer {
    QUIVER_COMPONENT(MeshRenderer)

public:
    static void Reflect(auto& type) {
        Renderer::Reflect(type);
        type.Field("mesh", &MeshRenderer::_mesh);
    }

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    Bounds WorldBounds() const override;

private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
