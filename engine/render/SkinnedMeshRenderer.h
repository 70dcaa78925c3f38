#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a mesh bent by bones: each vertex follows up to four bone transforms by its weights,
// through the mesh's bind poses (vertex in mesh space → bone space at bind time → bone's current
// world placement). `bones` lines up with the mesh's bind poses; a missing or destroyed bone
// leaves its vertices where the renderer's own transform puts them.
//
// The pose is computed on the CPU, at most once per frame: every frame that draws, and on demand
// (bounds, BakeMesh, particle emission from the surface) in headless runs, which draw nothing.
class SkinnedMeshRenderer final : public Renderer {
    QUIVER_COMPONENT(SkinnedMeshRenderer)

public:
    static void Reflect(auto& type) {
        Renderer::Reflect(type);
        type.Field("sharedMesh", &SkinnedMeshRenderer::_mesh)
            .Field("bones", &SkinnedMeshRenderer::_bones)
            .Field("rootBone", &SkinnedMeshRenderer::_rootBone);
    }

    const std::shared_ptr<Mesh>& GetSharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    const PoolVector<Ref<Transform>>& Bones() const { return _bones; }
    void SetBones(PoolVector<Ref<Transform>> bones);
    Transform* RootBone() const { return _rootBone.Get(); }
    void SetRootBone(Transform* bone) { _rootBone.Reset(bone); }

    // The posed vertices this frame, in world space (one per mesh position).
    const PoolVector<glm::vec3>& PosedPositions();
    const PoolVector<glm::vec3>& PosedNormals();
    // The posed mesh in this renderer's own space, as a mesh collider or effect would want it.
    void BakeMesh(MeshData& result);

    Bounds WorldBounds() const override;

    // Renderer side: poses now unless this frame's pose is already there.
    void UpdatePose();

private:
    void ComputePose();

    std::shared_ptr<Mesh> _mesh;
    PoolVector<Ref<Transform>> _bones;
    Ref<Transform> _rootBone;

    PoolVector<glm::mat4> _boneMatrices;
    PoolVector<glm::vec3> _posedPositions;
    PoolVector<glm::vec3> _posedNormals;
    Bounds _worldBounds;
    int64_t _posedFrame = -1;
    uint32_t _posedMeshVersion = 0;
};

}  // namespace engine
