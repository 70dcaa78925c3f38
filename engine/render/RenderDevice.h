#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Mesh;
class Texture;

// Draws a DrawList with OpenGL: a shadow pass into a depth map, the opaque scene (instanced per
// mesh batch), skinned meshes and trails from one shared vertex buffer, transparent meshes back
// to front, particles as instanced camera-facing squares, debug lines and the screen overlay.
// Shaders are written once in the OpenGL ES 3.0 subset; only their version line differs between
// desktop GL 3.3 core and GLES.
//
// Needs a current GL context with the functions loaded (Window does both) for its whole life.
// Meshes and textures are uploaded on first use and again when their Version changes; uploads of
// destroyed meshes and textures are freed at the next Draw. Buffers grow to the largest frame
// seen and are then reused, so steady play allocates nothing.
class RenderDevice {
public:
    // Null, with `error` set, when a shader does not compile or the shadow map cannot be made.
    static std::unique_ptr<RenderDevice> Create(bool gles, std::string& error);
    ~RenderDevice();

    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    void Draw(const DrawList& list, RenderStats& stats);

    // The last frame's pixels, RGBA8, rows top to bottom (as image files want them). Call before
    // the buffers are swapped.
    void ReadPixels(int width, int height, std::vector<uint8_t>& pixels) const;

    // [Limit: 256..4096] texels per side; takes effect at once.
    void SetShadowMapSize(int size);

private:
    struct Program {
        uint32_t id = 0;
        // Looked up by name on first use; a short list searched by strcmp allocates nothing.
        std::vector<std::pair<const char*, int>> uniforms;
        int Uniform(const char* name);
    };
    struct MeshUpload {
        uint32_t vertexArray = 0;
        uint32_t vertexBuffer = 0;
        uint32_t indexBuffer = 0;
        uint32_t version = 0;
        int32_t indexCount = 0;
    };
    struct TextureUpload {
        uint32_t texture = 0;
        uint32_t version = 0;
    };
    struct StreamBuffer {
        uint32_t buffer = 0;
        size_t capacity = 0;
    };

    RenderDevice() = default;
    bool Initialise(bool gles, std::string& error);
    bool BuildProgram(Program& program, const char* vertexSource, const char* fragmentSource, std::string& error);
    bool CreateShadowMap(int size);
    void FreeDestroyed();
    MeshUpload& Upload(const Mesh& mesh);
    uint32_t TextureFor(const Texture* texture);
    void Stream(StreamBuffer& stream, uint32_t target, const void* data, size_t bytes);
    void BindInstanceAttributes(size_t firstInstance);

    void DrawShadowPass(const DrawList& list, RenderStats& stats);
    void SetSceneUniforms(const DrawList& list, Program& program);
    void DrawMeshBatches(const DrawList& list, const std::vector<DrawList::MeshBatch>& batches, RenderStats& stats);
    void DrawVertexBatches(const DrawList& list, bool transparent, RenderStats& stats);
    void DrawParticles(const DrawList& list, RenderStats& stats);
    void DrawLines(const DrawList& list, RenderStats& stats);
    void DrawOverlay(const DrawList& list, RenderStats& stats);
    void UseMaterial(Program& program, MaterialMode mode, const Texture* texture, bool receiveShadows);

    std::string _versionLine;
    Program _scene;
    Program _depth;
    Program _particle;
    Program _line;
    Program _overlay;
    std::unordered_map<uint32_t, MeshUpload> _meshes;
    std::unordered_map<uint32_t, TextureUpload> _textures;
    std::vector<uint32_t> _destroyedIds;
    uint32_t _whiteTexture = 0;
    uint32_t _shadowFramebuffer = 0;
    uint32_t _shadowTexture = 0;
    int _shadowMapSize = 2048;
    bool _shadowsThisFrame = false;

    // Per-frame data streams, each with its own vertex array.
    StreamBuffer _instances;
    StreamBuffer _vertices;
    StreamBuffer _indices;
    StreamBuffer _particles;
    StreamBuffer _lines;
    StreamBuffer _overlayVertices;
    uint32_t _vertexArray = 0;
    uint32_t _particleArray = 0;
    uint32_t _quadBuffer = 0;
    uint32_t _lineArray = 0;
    uint32_t _overlayArray = 0;
};

}  // namespace engine
