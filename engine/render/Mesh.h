#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/MeshData.h"
#include "engine/render/Bounds.h"

namespace engine {

// How much each of up to four bones moves one vertex; the weights sum to 1.
struct BoneWeight {
    std::array<uint16_t, 4> bones{};
    std::array<float, 4> weights{1.0f, 0.0f, 0.0f, 0.0f};
};

// Everything a mesh is made of, as code or a content loader writes it.
struct MeshDescription {
    std::string name;
    MeshData data;
    // Skinned meshes: per bone, the inverse of the bone's placement in mesh space when the mesh
    // was bound; per vertex, its bone weights (empty, or one per position).
    std::vector<glm::mat4> bindPoses;
    std::vector<BoneWeight> boneWeights;
};

// Geometry the renderer draws, kept on the CPU as well: its MeshData is shared (read-only) with
// mesh colliders and the navigation builder, and a skinned renderer poses it on the CPU. Meshes
// are assets, shared by std::shared_ptr; the renderer uploads each once and again whenever its
// Version changes, and frees the upload when the mesh is destroyed.
class Mesh {
public:
    static constexpr std::string_view AssetKind = "mesh";

    explicit Mesh(MeshData data, std::string name = "");
    explicit Mesh(MeshDescription description);
    ~Mesh();

    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& Name() const { return _name; }
    const MeshData& Data() const { return *_data; }
    // For colliders and navigation, which keep the geometry alive with the mesh.
    const std::shared_ptr<const MeshData>& SharedData() const { return _data; }
    // Replaces the geometry (bounds follow); a skin must still match the vertex count.
    void SetData(MeshData data);

    // Box around the positions, in mesh space.
    const Bounds& LocalBounds() const { return _bounds; }

    bool IsSkinned() const { return !_bindPoses.empty(); }
    const std::vector<glm::mat4>& BindPoses() const { return _bindPoses; }
    const std::vector<BoneWeight>& BoneWeights() const { return _boneWeights; }
    // False (and logged) when the weights do not match the positions or name a missing bone.
    bool SetSkin(std::vector<glm::mat4> bindPoses, std::vector<BoneWeight> boneWeights);

    // Process-unique, never reused: the renderer's key for the uploaded copy.
    uint32_t Id() const { return _id; }
    uint32_t Version() const { return _version; }

    // Renderer side: ids of meshes destroyed since the last call, whose uploads can go.
    static void TakeDestroyedIds(std::vector<uint32_t>& ids);

private:
    void Validate();

    std::string _name;
    std::shared_ptr<const MeshData> _data;
    Bounds _bounds;
    std::vector<glm::mat4> _bindPoses;
    std::vector<BoneWeight> _boneWeights;
    uint32_t _id;
    uint32_t _version = 1;
};

}  // namespace engine
