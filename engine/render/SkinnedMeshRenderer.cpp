/*
 * Bends a mesh by its bones on the CPU and keeps the result in world space until the frame or the
 * mesh version changes. Readers of positions, normals, baked data or bounds go through UpdatePose,
 * which compares frame and version and hands over to ComputePose when either differs. ComputePose
 * builds one matrix per bind pose, blends them per vertex and gathers the bounds in the same pass.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Engine.h"

namespace engine {

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    // No frame number equals -1, so the next read poses again even within the current frame.
    _posedFrame = -1;
}

void SkinnedMeshRenderer::SetBones(PoolVector<Ref<Transform>> bones) {
    _bones = std::move(bones);
    _posedFrame = -1;
}

const PoolVector<glm::vec3>& SkinnedMeshRenderer::PosedPositions() {
    UpdatePose();
    return _posedPositions;
}

const PoolVector<glm::vec3>& SkinnedMeshRenderer::PosedNormals() {
    UpdatePose();
    return _posedNormals;
}

void SkinnedMeshRenderer::BakeMesh(MeshData& result) {
    UpdatePose();
    const glm::mat4 worldToLocal = GetTransform().WorldToLocalMatrix();
    const glm::mat3 normalToLocal = glm::mat3(worldToLocal);
    result.positions.resize(_posedPositions.size());
    result.normals.resize(_posedNormals.size());
    for (size_t index = 0; index < _posedPositions.size(); ++index) {
        result.positions[index] = glm::vec3(worldToLocal * glm::vec4(_posedPositions[index], 1.0f));
    }
    for (size_t index = 0; index < _posedNormals.size(); ++index) {
        result.normals[index] = glm::normalize(normalToLocal * _posedNormals[index]);
    }
    result.uvs = _mesh ? _mesh->Data().uvs : std::vector<glm::vec2>{};
    result.indices = _mesh ? _mesh->Data().indices : std::vector<uint32_t>{};
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    const_cast<SkinnedMeshRenderer*>(this)->UpdatePose();
    return _worldBounds;
}

void SkinnedMeshRenderer::UpdatePose() {
    // Without an engine the frame is -2, which fails the `frame >= 0` test below, so each call
    // poses afresh.
    const int64_t frame = Engine::Exists() ? Engine::Current().GetTime().FrameCount() : -2;
    const uint32_t meshVersion = _mesh ? _mesh->Version() : 0;
    if (frame == _posedFrame && meshVersion == _posedMeshVersion && frame >= 0) {
        return;
    }
    _posedFrame = frame;
    _posedMeshVersion = meshVersion;
    ComputePose();
}

void SkinnedMeshRenderer::ComputePose() {
    if (!_mesh) {
        _posedPositions.clear();
        _posedNormals.clear();
        // With no mesh the bounds shrink to a point at the transform, so culling still has a
        // position.
        _worldBounds = {GetTransform().Position(), glm::vec3(0.0f)};
        return;
    }
    const MeshData& data = _mesh->Data();
    const auto& bindPoses = _mesh->BindPoses();
    const glm::mat4& ownMatrix = GetTransform().LocalToWorldMatrix();
    _boneMatrices.resize(bindPoses.size());
    for (size_t bone = 0; bone < bindPoses.size(); ++bone) {
        const Transform* transform = bone < _bones.size() ? _bones[bone].Get() : nullptr;
        // The fallback leaves out the bind pose: ownMatrix takes mesh space straight to the world.
        _boneMatrices[bone] = transform != nullptr ? transform->LocalToWorldMatrix() * bindPoses[bone] : ownMatrix;
    }
    const size_t count = data.positions.size();
    _posedPositions.resize(count);
    _posedNormals.resize(count);
    const bool hasNormals = data.normals.size() == count;
    const auto& weights = _mesh->BoneWeights();
    BoundsBuilder bounds;
    for (size_t vertex = 0; vertex < count; ++vertex) {
        glm::mat4 blended = ownMatrix;
        // A mesh with weights needs an entry for each position, with bone indices below the bind
        // pose count. Weights of 0.75 and 0.25 give 0.75 of one bone's matrix plus 0.25 of the
        // other's; the sum is not normalized here.
        if (!weights.empty()) {
            blended = glm::mat4(0.0f);
            for (int slot = 0; slot < 4; ++slot) {
                const float weight = weights[vertex].weights[slot];
                if (weight != 0.0f) {
                    blended += _boneMatrices[weights[vertex].bones[slot]] * weight;
                }
            }
        }
        _posedPositions[vertex] = glm::vec3(blended * glm::vec4(data.positions[vertex], 1.0f));
        const glm::vec3 normal = hasNormals ? data.normals[vertex] : glm::vec3(0, 1, 0);
        const glm::vec3 posedNormal = glm::mat3(blended) * normal;
        const float length = glm::length(posedNormal);
        // A matrix that flattens the normal to zero length would divide by zero, so up is used
        // instead.
        _posedNormals[vertex] = length > 0.0f ? posedNormal / length : glm::vec3(0, 1, 0);
        bounds.Add(_posedPositions[vertex]);
    }
    _worldBounds = bounds.Build();
}

}  // namespace engine
