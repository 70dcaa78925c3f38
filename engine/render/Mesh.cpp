/*
 * Keeps geometry in a read-only shared block that is replaced, never edited, so holders of an
 * older block keep valid data. Construction and SetData both go through Validate, which drops
 * mismatched parts and rebuilds the bounds. New data or an accepted skin raises the version, and
 * destruction queues the id until TakeDestroyedIds collects it.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

uint32_t g_nextId = 1;

// Never destroyed: meshes kept in statics may go after it at exit.
std::vector<uint32_t>& DestroyedIds() {
    static auto* ids = new std::vector<uint32_t>();
    return *ids;
}

}  // namespace

Mesh::Mesh(MeshData data, std::string name)
    : _name(std::move(name)), _data(std::make_shared<const MeshData>(std::move(data))), _id(g_nextId++) {
    Validate();
}

Mesh::Mesh(MeshDescription description) : Mesh(std::move(description.data), std::move(description.name)) {
    // Weights without bind poses are ignored, and a refused skin leaves the mesh unskinned but
    // usable.
    if (!description.bindPoses.empty()) {
        SetSkin(std::move(description.bindPoses), std::move(description.boneWeights));
    }
}

Mesh::~Mesh() {
    DestroyedIds().push_back(_id);
}

void Mesh::TakeDestroyedIds(std::vector<uint32_t>& ids) {
    // Cleared first, so the swap leaves the shared list empty while reusing the caller's storage.
    ids.clear();
    ids.swap(DestroyedIds());
}

void Mesh::SetData(MeshData data) {
    _data = std::make_shared<const MeshData>(std::move(data));
    ++_version;
    Validate();
}

// Bad geometry is dropped to what can be drawn safely rather than read out of bounds later.
void Mesh::Validate() {
    MeshData fixed;
    bool changed = false;
    const size_t count = _data->positions.size();
    if (!_data->normals.empty() && _data->normals.size() != count) {
        Log::Error("Mesh '{}': {} normals for {} positions; normals dropped", _name, _data->normals.size(), count);
        changed = true;
    }
    if (!_data->uvs.empty() && _data->uvs.size() != count) {
        Log::Error("Mesh '{}': {} uvs for {} positions; uvs dropped", _name, _data->uvs.size(), count);
        changed = true;
    }
    // One bad index drops the whole list: with 4 positions, indices 0 1 2 0 2 4 form whole
    // triangles, but 4 is out of range.
    bool badIndex = _data->indices.size() % 3 != 0;
    for (uint32_t index : _data->indices) {
        badIndex = badIndex || index >= count;
    }
    if (badIndex) {
        Log::Error("Mesh '{}': indices are not whole triangles of its {} positions; triangles dropped", _name, count);
        changed = true;
    }
    if (changed) {
        // The current block is const and may be shared, so the good parts are copied into a new
        // one.
        fixed.positions = _data->positions;
        if (_data->normals.size() == count) {
            fixed.normals = _data->normals;
        }
        if (_data->uvs.size() == count) {
            fixed.uvs = _data->uvs;
        }
        if (!badIndex) {
            fixed.indices = _data->indices;
        }
        _data = std::make_shared<const MeshData>(std::move(fixed));
    }
    BoundsBuilder bounds;
    for (const glm::vec3& position : _data->positions) {
        bounds.Add(position);
    }
    _bounds = bounds.Build();
}

bool Mesh::SetSkin(std::vector<glm::mat4> bindPoses, std::vector<BoneWeight> boneWeights) {
    if (boneWeights.size() != _data->positions.size()) {
        Log::Error("Mesh '{}': {} bone weights for {} positions; skin ignored", _name, boneWeights.size(),
                   _data->positions.size());
        return false;
    }
    for (const BoneWeight& weight : boneWeights) {
        for (int slot = 0; slot < 4; ++slot) {
            // A slot with zero weight may name any bone: with 2 bind poses, bone 2 is refused at
            // weight 0.5 but passes at 0.
            if (weight.weights[slot] != 0.0f && weight.bones[slot] >= bindPoses.size()) {
                Log::Error("Mesh '{}': a vertex names bone {} of {}; skin ignored", _name, weight.bones[slot], bindPoses.size());
                return false;
            }
        }
    }
    // Stored only once every weight has passed, so a refused skin changes neither the old skin nor
    // the version.
    _bindPoses = std::move(bindPoses);
    _boneWeights = std::move(boneWeights);
    ++_version;
    return true;
}

}  // namespace engine
