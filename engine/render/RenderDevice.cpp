/*
 * Turns a frame's DrawList into OpenGL calls, keeping GPU copies of meshes and textures in maps
 * keyed by asset id. Create hands out a device once Initialise has built the shader programs,
 * vertex arrays and shadow map. Draw then runs a fixed sequence: drop uploads of dead assets, copy
 * the instance and world geometry into stream buffers, render the shadow map, render the scene
 * that samples it, and finish with the overlay. The passes share GL state such as the depth mask,
 * the blend switch, the active texture unit and the bound vertex array, so a pass relies on what
 * the previous one left behind and their order matters.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/platform/GlFunctions.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Vertex attribute slots shared by the shaders.
constexpr uint32_t POSITION = 0;
constexpr uint32_t NORMAL = 1;
constexpr uint32_t UV = 2;
// A mat4 attribute takes four consecutive slots, one per column, so this one covers 3 to 6 and the
// next free slot is 7.
constexpr uint32_t MODEL = 3;
constexpr uint32_t COLOR = 7;

// The texture unit of the shadow map. Unit 0 stays the active unit for material textures, so
// binding one doesn't displace the shadow map.
constexpr int SHADOW_UNIT = 1;

// The interleaved layout Upload writes into a mesh's vertex buffer. Its attribute pointers use
// offsetof on these fields, so a new field also needs a pointer there and a slot above.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// While a buffer is bound, GL reads the pointer argument of attribute and index calls as a byte
// offset into that buffer; this makes the cast in one place.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Leaves `error` untouched on success. On failure it appends the driver's log, cut to 2047
// characters and the terminating zero.
bool CompileShader(uint32_t shader, const std::string& source, std::string& error) {
    const char* text = source.c_str();
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    GLint compiled = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0) {
        char log[2048] = {};
        gl::GetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = std::string("shader does not compile: ") + log;
        return false;
    }
    return true;
}

// The constant model matrix and colour of world-space geometry, where those attributes are off.
void SetIdentityInstance() {
    // One call per matrix column. These constant values belong to the context and not to a vertex
    // array, so both passes that draw world geometry set them again before drawing.
    gl::VertexAttrib4f(MODEL + 0, 1, 0, 0, 0);
    gl::VertexAttrib4f(MODEL + 1, 0, 1, 0, 0);
    gl::VertexAttrib4f(MODEL + 2, 0, 0, 1, 0);
    gl::VertexAttrib4f(MODEL + 3, 0, 0, 0, 1);
}

// Expects the target vertex array and its vertex buffer to be bound already, because each pointer
// call records the buffer bound at that moment. The MODEL slots stay disabled, which is what makes
// the constants of SetIdentityInstance apply.
void SetUpWorldVertexAttributes() {
    using Vertex = DrawList::Vertex;
    gl::EnableVertexAttribArray(POSITION);
    gl::VertexAttribPointer(POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
    gl::EnableVertexAttribArray(NORMAL);
    gl::VertexAttribPointer(NORMAL, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
    gl::EnableVertexAttribArray(UV);
    gl::VertexAttribPointer(UV, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
    gl::EnableVertexAttribArray(COLOR);
    gl::VertexAttribPointer(COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
}

}  // namespace

// Compares the pointer first, which usually settles it for a repeated literal, then the text. The
// pointer itself is stored, not a copy, so names must outlive the device, as string literals do. A
// name the program lacks is cached as -1, which the glUniform calls ignore.
int RenderDevice::Program::Uniform(const char* name) {
    for (const auto& [known, location] : uniforms) {
        if (known == name || std::strcmp(known, name) == 0) {
            return location;
        }
    }
    const int location = gl::GetUniformLocation(id, name);
    uniforms.emplace_back(name, location);
    return location;
}

// The constructor is private, hence the plain new. When Initialise fails, the unique_ptr destroys
// the half-built device, and the destructor releases whatever had been made by then.
std::unique_ptr<RenderDevice> RenderDevice::Create(bool gles, std::string& error) {
    if (!gl::FunctionsLoaded()) {
        error = "no OpenGL context: open a window first";
        return nullptr;
    }
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    if (!device->Initialise(gles, error)) {
        return nullptr;
    }
    return device;
}

bool RenderDevice::Initialise(bool gles, std::string& error) {
    // GLSL wants the version directive ahead of other code, so BuildProgram puts this line in
    // front of both sources. It must be set before the first BuildProgram call.
    _versionLine = gles ? "#version 300 es\n" : "#version 330 core\n";
    // Stops at the first program that fails, so `error` describes that one.
    if (!BuildProgram(_scene, shaders::SCENE_VERTEX, shaders::SCENE_FRAGMENT, error) ||
        !BuildProgram(_depth, shaders::DEPTH_VERTEX, shaders::DEPTH_FRAGMENT, error) ||
        !BuildProgram(_particle, shaders::PARTICLE_VERTEX, shaders::PARTICLE_FRAGMENT, error) ||
        !BuildProgram(_line, shaders::LINE_VERTEX, shaders::LINE_FRAGMENT, error) ||
        !BuildProgram(_overlay, shaders::OVERLAY_VERTEX, shaders::OVERLAY_FRAGMENT, error)) {
        return false;
    }
    // A single white texel that TextureFor returns for a null texture, so shaders can sample
    // without a special case. The filter must be set: the default minifying filter expects
    // mipmaps, and without them the texture would count as incomplete.
    gl::GenTextures(1, &_whiteTexture);
    gl::BindTexture(GL_TEXTURE_2D, _whiteTexture);
    const uint8_t white[4] = {255, 255, 255, 255};
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Only the names are made here. Capacity starts at 0, so storage comes with the first
    // non-empty Stream call.
    for (StreamBuffer* stream : {&_instances, &_vertices, &_indices, &_particles, &_lines, &_overlayVertices}) {
        gl::GenBuffers(1, &stream->buffer);
    }
    gl::GenVertexArrays(1, &_vertexArray);
    gl::BindVertexArray(_vertexArray);
    gl::BindBuffer(GL_ARRAY_BUFFER, _vertices.buffer);
    SetUpWorldVertexAttributes();
    // The index buffer binding is stored in the bound vertex array, unlike the GL_ARRAY_BUFFER
    // binding, so this has to happen while _vertexArray is bound.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices.buffer);

    gl::GenVertexArrays(1, &_particleArray);
    gl::BindVertexArray(_particleArray);
    gl::GenBuffers(1, &_quadBuffer);
    gl::BindBuffer(GL_ARRAY_BUFFER, _quadBuffer);
    // A unit square around the origin in triangle strip order: bottom left, bottom right, top
    // left, top right. The four corners give two triangles.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    gl::BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl::BindBuffer(GL_ARRAY_BUFFER, _particles.buffer);
    using Particle = DrawList::Particle;
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), Offset(offsetof(Particle, positionSize)));
    // A divisor of 1 advances the attribute once per instance. Slot 0 keeps divisor 0, so the four
    // corners are replayed for each particle.
    gl::VertexAttribDivisor(1, 1);
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), Offset(offsetof(Particle, color)));
    gl::VertexAttribDivisor(2, 1);

    gl::GenVertexArrays(1, &_lineArray);
    gl::BindVertexArray(_lineArray);
    gl::BindBuffer(GL_ARRAY_BUFFER, _lines.buffer);
    using LineVertex = DrawList::LineVertex;
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), Offset(offsetof(LineVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), Offset(offsetof(LineVertex, color)));

    gl::GenVertexArrays(1, &_overlayArray);
    gl::BindVertexArray(_overlayArray);
    gl::BindBuffer(GL_ARRAY_BUFFER, _overlayVertices.buffer);
    using OverlayVertex = DrawList::OverlayVertex;
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), Offset(offsetof(OverlayVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), Offset(offsetof(OverlayVertex, uv)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), Offset(offsetof(OverlayVertex, color)));
    // Unbinding keeps later index buffer binds from being recorded in the overlay's vertex array.
    gl::BindVertexArray(0);

    if (!CreateShadowMap(_shadowMapSize)) {
        error = "cannot make the shadow map framebuffer";
        return false;
    }
    return true;
}

// Also runs on a device whose Initialise stopped early. Names not yet made are still 0, and the
// glDelete calls ignore 0.
RenderDevice::~RenderDevice() {
    for (auto& [id, upload] : _meshes) {
        gl::DeleteVertexArrays(1, &upload.vertexArray);
        gl::DeleteBuffers(1, &upload.vertexBuffer);
        gl::DeleteBuffers(1, &upload.indexBuffer);
    }
    for (auto& [id, upload] : _textures) {
        gl::DeleteTextures(1, &upload.texture);
    }
    for (StreamBuffer* stream : {&_instances, &_vertices, &_indices, &_particles, &_lines, &_overlayVertices}) {
        gl::DeleteBuffers(1, &stream->buffer);
    }
    for (uint32_t* array : {&_vertexArray, &_particleArray, &_lineArray, &_overlayArray}) {
        gl::DeleteVertexArrays(1, array);
    }
    gl::DeleteBuffers(1, &_quadBuffer);
    gl::DeleteTextures(1, &_whiteTexture);
    gl::DeleteTextures(1, &_shadowTexture);
    gl::DeleteFramebuffers(1, &_shadowFramebuffer);
    for (Program* program : {&_scene, &_depth, &_particle, &_line, &_overlay}) {
        gl::DeleteProgram(program->id);
    }
}

// The program object is created and its id stored even when a shader fails, so the destructor can
// delete it. Linking is skipped in that case, which leaves `linked` at 0 and keeps the compile
// message in `error`.
bool RenderDevice::BuildProgram(Program& program, const char* vertexSource, const char* fragmentSource, std::string& error) {
    const uint32_t vertex = gl::CreateShader(GL_VERTEX_SHADER);
    const uint32_t fragment = gl::CreateShader(GL_FRAGMENT_SHADER);
    const bool compiled = CompileShader(vertex, _versionLine + vertexSource, error) &&
                          CompileShader(fragment, _versionLine + fragmentSource, error);
    program.id = gl::CreateProgram();
    gl::AttachShader(program.id, vertex);
    gl::AttachShader(program.id, fragment);
    GLint linked = 0;
    if (compiled) {
        gl::LinkProgram(program.id);
        gl::GetProgramiv(program.id, GL_LINK_STATUS, &linked);
        if (linked == 0) {
            char log[2048] = {};
            gl::GetProgramInfoLog(program.id, sizeof(log), nullptr, log);
            error = std::string("shader program does not link: ") + log;
        }
    }
    // The shaders are still attached, so GL just marks them here and frees them together with the
    // program.
    gl::DeleteShader(vertex);
    gl::DeleteShader(fragment);
    return linked != 0;
}

// Sizes out of range are pulled to the nearest limit: 100 becomes 256 and 5000 becomes 4096. An
// unchanged size returns without touching GL. The old texture and framebuffer go first, because
// CreateShadowMap overwrites their names.
void RenderDevice::SetShadowMapSize(int size) {
    const int clamped = std::clamp(size, 256, 4096);
    if (clamped != _shadowMapSize) {
        gl::DeleteTextures(1, &_shadowTexture);
        gl::DeleteFramebuffers(1, &_shadowFramebuffer);
        CreateShadowMap(clamped);
    }
}

// Stores the size before making anything, since DrawShadowPass takes its viewport and
// SetSceneUniforms its texel size from it. Returns whether the framebuffer is complete, and leaves
// the default framebuffer bound.
bool RenderDevice::CreateShadowMap(int size) {
    _shadowMapSize = size;
    gl::GenTextures(1, &_shadowTexture);
    gl::BindTexture(GL_TEXTURE_2D, _shadowTexture);
    // The null pointer reserves storage without filling it; DrawShadowPass clears and writes the
    // depths.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow sampler returns the result of "reference depth <= stored depth"
    // instead of the depth. OpenGL ES 3.0 also needs it for the linear filter above, as a depth
    // texture filtered linearly without comparison is incomplete.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::GenFramebuffers(1, &_shadowFramebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing to and reading from colour are switched off;
    // desktop GL 3.3 can otherwise report the framebuffer as incomplete. DrawBuffers is used
    // because GLES has no glDrawBuffer.
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(GL_NONE);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// Draw calls this before any upload of the frame. An id that was never uploaded isn't in the map
// and is skipped. Both halves reuse the member vector, which keeps its storage between frames.
void RenderDevice::FreeDestroyed() {
    Mesh::TakeDestroyedIds(_destroyedIds);
    for (uint32_t id : _destroyedIds) {
        const auto found = _meshes.find(id);
        if (found != _meshes.end()) {
            gl::DeleteVertexArrays(1, &found->second.vertexArray);
            gl::DeleteBuffers(1, &found->second.vertexBuffer);
            gl::DeleteBuffers(1, &found->second.indexBuffer);
            _meshes.erase(found);
        }
    }
    Texture::TakeDestroyedIds(_destroyedIds);
    for (uint32_t id : _destroyedIds) {
        const auto found = _textures.find(id);
        if (found != _textures.end()) {
            gl::DeleteTextures(1, &found->second.texture);
            _textures.erase(found);
        }
    }
}

// Returns the GPU copy, creating it on first use and refilling the same GL objects when the
// version differs. A new map entry is all zeros, so vertexArray == 0 marks "never uploaded" even
// if the mesh's version is 0 too. The reference survives later insertions into the unordered_map,
// but not the erase in FreeDestroyed.
RenderDevice::MeshUpload& RenderDevice::Upload(const Mesh& mesh) {
    MeshUpload& upload = _meshes[mesh.Id()];
    if (upload.vertexArray != 0 && upload.version == mesh.Version()) {
        return upload;
    }
    if (upload.vertexArray == 0) {
        gl::GenVertexArrays(1, &upload.vertexArray);
        gl::GenBuffers(1, &upload.vertexBuffer);
        gl::GenBuffers(1, &upload.indexBuffer);
    }
    const MeshData& data = mesh.Data();
    std::vector<MeshVertex> vertices(data.positions.size());
    for (size_t index = 0; index < vertices.size(); ++index) {
        // Positions set the vertex count; short normal or uv arrays are padded. With 8 positions
        // and 6 normals, vertices 6 and 7 get the up vector.
        vertices[index] = {data.positions[index], index < data.normals.size() ? data.normals[index] : glm::vec3(0, 1, 0),
                           index < data.uvs.size() ? data.uvs[index] : glm::vec2(0.0f)};
    }
    gl::BindVertexArray(upload.vertexArray);
    gl::BindBuffer(GL_ARRAY_BUFFER, upload.vertexBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(POSITION);
    gl::VertexAttribPointer(POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
    gl::EnableVertexAttribArray(NORMAL);
    gl::VertexAttribPointer(NORMAL, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    gl::EnableVertexAttribArray(UV);
    gl::VertexAttribPointer(UV, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, uv)));
    // Enables the per-instance slots and their divisors but sets no pointers: those depend on the
    // batch, and BindInstanceAttributes must fill them in before the mesh is drawn.
    for (uint32_t column = 0; column < 4; ++column) {
        gl::EnableVertexAttribArray(MODEL + column);
        gl::VertexAttribDivisor(MODEL + column, 1);
    }
    gl::EnableVertexAttribArray(COLOR);
    gl::VertexAttribDivisor(COLOR, 1);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, upload.indexBuffer);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                   data.indices.data(), GL_STATIC_DRAW);
    // After an actual upload no vertex array is bound, whereas the early return leaves the binding
    // alone. Callers therefore bind upload.vertexArray after this call, not before.
    gl::BindVertexArray(0);
    upload.version = mesh.Version();
    upload.indexCount = static_cast<int32_t>(data.indices.size());
    return upload;
}

// An upload binds the texture to the active unit, but a cached one is returned unbound, so callers
// bind the result themselves. Unit 0 should be active here, or the upload would replace what
// another unit holds, such as the shadow map.
uint32_t RenderDevice::TextureFor(const Texture* texture) {
    if (texture == nullptr) {
        return _whiteTexture;
    }
    TextureUpload& upload = _textures[texture->Id()];
    if (upload.texture != 0 && upload.version == texture->Version()) {
        return upload.texture;
    }
    if (upload.texture == 0) {
        gl::GenTextures(1, &upload.texture);
    }
    gl::BindTexture(GL_TEXTURE_2D, upload.texture);
    // Rows are tightly packed. With the default alignment of 4, a one-channel image 5 texels wide
    // would be read as 8 bytes per row and come out skewed.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture->Format() == TextureFormat::Alpha8) {
        // One red channel read as white with that alpha: the shaders see what an RGBA atlas gives.
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture->Width(), texture->Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                       texture->Pixels().data());
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else {
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       texture->Pixels().data());
    }
    // Must follow the level 0 upload, including on a version change, because the minifying filter
    // below reads the smaller levels.
    gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    upload.version = texture->Version();
    return upload.texture;
}

// Grows the buffer to the largest frame seen; smaller frames reuse it.
void RenderDevice::Stream(StreamBuffer& stream, uint32_t target, const void* data, size_t bytes) {
    // For GL_ELEMENT_ARRAY_BUFFER this bind is recorded in the current vertex array, so the caller
    // must have bound the right one. The buffer also stays bound afterwards, which DrawParticles
    // relies on.
    gl::BindBuffer(target, stream.buffer);
    if (bytes > stream.capacity) {
        // At least doubles, so slowly growing frames don't reallocate each time: from 1000 bytes,
        // a need for 1200 gives 2000 and a need for 5000 gives 5000. The buffer name stays the
        // same, so attribute pointers already recorded against it remain valid.
        stream.capacity = std::max(bytes, stream.capacity * 2);
        gl::BufferData(target, static_cast<GLsizeiptr>(stream.capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) {
        gl::BufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
}

// Points the instance attributes of the bound mesh's vertex array at one batch's instances
// (GLES 3.0 has no base-instance draw, so the offset goes into the pointers).
void RenderDevice::BindInstanceAttributes(size_t firstInstance) {
    using Instance = DrawList::Instance;
    // The pointer calls below record this buffer, so it has to be bound first. They also write
    // into whichever vertex array is bound, which must be the mesh's own.
    gl::BindBuffer(GL_ARRAY_BUFFER, _instances.buffer);
    const size_t base = firstInstance * sizeof(Instance);
    for (uint32_t column = 0; column < 4; ++column) {
        // Each column is a vec4 of 16 bytes, so column 2 starts 32 bytes into the instance's
        // matrix.
        gl::VertexAttribPointer(MODEL + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                Offset(base + offsetof(Instance, model) + column * sizeof(glm::vec4)));
    }
    gl::VertexAttribPointer(COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, color)));
}

// Without a camera the frame is just the clear and the overlay. On return no vertex array is
// bound, blending is off and depth writes are on.
void RenderDevice::Draw(const DrawList& list, RenderStats& stats) {
    FreeDestroyed();
    Stream(_instances, GL_ARRAY_BUFFER, list.instances.data(), list.instances.size() * sizeof(DrawList::Instance));
    // Bound before streaming the indices, since that bind is stored in the current vertex array.
    gl::BindVertexArray(_vertexArray);
    Stream(_vertices, GL_ARRAY_BUFFER, list.vertices.data(), list.vertices.size() * sizeof(DrawList::Vertex));
    Stream(_indices, GL_ELEMENT_ARRAY_BUFFER, list.indices.data(), list.indices.size() * sizeof(uint32_t));
    gl::BindVertexArray(0);

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    // Clearing depth obeys the depth mask, so writes must be on before the clears of both the
    // shadow map and the window.
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    // Low-poly content is closed, but planes and ribbons are seen from both sides.
    gl::Disable(GL_CULL_FACE);
    // Has to come before the scene, which samples the finished map.
    if (list.hasCamera && list.shadows) {
        DrawShadowPass(list, stats);
    }
    // Directs drawing to the window's framebuffer, and the viewport below replaces the square one
    // the shadow pass may have set.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, list.width, list.height);
    gl::ClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, list.clearColor.a);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (list.hasCamera) {
        // glUniform calls write to the program in use, so this must precede SetSceneUniforms.
        gl::UseProgram(_scene.id);
        SetSceneUniforms(list, _scene);
        DrawMeshBatches(list, list.opaqueBatches, stats);
        DrawVertexBatches(list, false, stats);
        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still tested against the opaque depth but don't write their own, so
        // one drawn early can't hide another drawn behind it later.
        gl::DepthMask(GL_FALSE);
        gl::UseProgram(_scene.id);
        DrawMeshBatches(list, list.transparentBatches, stats);
        DrawVertexBatches(list, true, stats);
        DrawParticles(list, stats);
        DrawLines(list, stats);
        gl::DepthMask(GL_TRUE);
    }
    DrawOverlay(list, stats);
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
}

// Fills the depth map from the light's view. Meshes come from their own batch list, while world
// geometry is filtered out of the shared one. Uploads made here are reused by the scene pass of
// the same frame.
void RenderDevice::DrawShadowPass(const DrawList& list, RenderStats& stats) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    gl::Viewport(0, 0, _shadowMapSize, _shadowMapSize);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, by 1.5 times the surface's slope plus 2 of the
    // smallest depth steps, so that lit surfaces don't shadow themselves in stripes.
    gl::PolygonOffset(1.5f, 2.0f);
    gl::UseProgram(_depth.id);
    gl::UniformMatrix4fv(_depth.Uniform("u_lightViewProjection"), 1, GL_FALSE, glm::value_ptr(list.lightViewProjection));
    for (const DrawList::MeshBatch& batch : list.shadowBatches) {
        MeshUpload& upload = Upload(*batch.mesh);
        gl::BindVertexArray(upload.vertexArray);
        BindInstanceAttributes(batch.first);
        gl::DrawElementsInstanced(GL_TRIANGLES, upload.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.count));
        // A shadow draw counts in both totals, but its triangles aren't added to stats.triangles.
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
    }
    // The mesh loop leaves a mesh's vertex array bound, so the shared one is bound again before
    // the world geometry.
    gl::BindVertexArray(_vertexArray);
    SetIdentityInstance();
    for (const DrawList::VertexBatch& batch : list.vertexBatches) {
        if (batch.castShadows && batch.mode != MaterialMode::Transparent && batch.indexCount > 0) {
            // The start is a byte offset into the index buffer: firstIndex 300 becomes 1200.
            gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                             Offset(batch.firstIndex * sizeof(uint32_t)));
            ++stats.drawCalls;
            ++stats.shadowDrawCalls;
        }
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderDevice::SetSceneUniforms(const DrawList& list, Program& program) {
    // Matrices apply right to left: world to camera space first, then the projection.
    const glm::mat4 viewProjection = list.projection * list.view;
    const RenderSettings& settings = list.settings;
    gl::UniformMatrix4fv(program.Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl::UniformMatrix4fv(program.Uniform("u_lightViewProjection"), 1, GL_FALSE, glm::value_ptr(list.lightViewProjection));
    gl::Uniform3fv(program.Uniform("u_toLight"), 1, glm::value_ptr(list.toLight));
    gl::Uniform3fv(program.Uniform("u_lightColor"), 1, glm::value_ptr(list.lightColor));
    const glm::vec3 ambient{settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b};
    gl::Uniform3fv(program.Uniform("u_ambient"), 1, glm::value_ptr(ambient));
    gl::Uniform3fv(program.Uniform("u_cameraPosition"), 1, glm::value_ptr(list.cameraPosition));
    gl::Uniform1i(program.Uniform("u_fog"), settings.fog ? 1 : 0);
    const glm::vec3 fogColor{settings.fogColor.r, settings.fogColor.g, settings.fogColor.b};
    gl::Uniform3fv(program.Uniform("u_fogColor"), 1, glm::value_ptr(fogColor));
    gl::Uniform2f(program.Uniform("u_fogRange"), settings.fogStartDistance, settings.fogEndDistance);
    gl::Uniform1f(program.Uniform("u_shadowStrength"), list.shadowStrength);
    // The width of one shadow texel in texture coordinates, for example 1/2048, or about 0.00049.
    // It follows SetShadowMapSize because it is computed anew each time.
    gl::Uniform1f(program.Uniform("u_shadowTexel"), 1.0f / static_cast<float>(_shadowMapSize));
    gl::Uniform1i(program.Uniform("u_softShadows"), list.softShadows ? 1 : 0);
    gl::Uniform1i(program.Uniform("u_texture"), 0);
    gl::Uniform1i(program.Uniform("u_shadowMap"), SHADOW_UNIT);
    // Bound on each call because SetShadowMapSize may have replaced the texture. Unit 0 is made
    // active again, as TextureFor and the material binds work on the active unit.
    gl::ActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
    gl::BindTexture(GL_TEXTURE_2D, _shadowTexture);
    gl::ActiveTexture(GL_TEXTURE0);
}

// Requires `program` to be in use and _shadowsThisFrame to be set, which both scene batch methods
// do at their start. Of the modes, just Unlit changes a uniform here; blending for transparent
// ones is switched in Draw.
void RenderDevice::UseMaterial(Program& program, MaterialMode mode, const Texture* texture, bool receiveShadows) {
    gl::BindTexture(GL_TEXTURE_2D, TextureFor(texture));
    gl::Uniform1i(program.Uniform("u_unlit"), mode == MaterialMode::Unlit ? 1 : 0);
    gl::Uniform1i(program.Uniform("u_shadows"), _shadowsThisFrame && receiveShadows ? 1 : 0);
}

void RenderDevice::DrawMeshBatches(const DrawList& list, const std::vector<DrawList::MeshBatch>& batches, RenderStats& stats) {
    _shadowsThisFrame = list.shadows;
    for (const DrawList::MeshBatch& batch : batches) {
        // Upload comes before the vertex array bind because it may leave none bound.
        MeshUpload& upload = Upload(*batch.mesh);
        UseMaterial(_scene, batch.mode, batch.texture, batch.receiveShadows);
        gl::BindVertexArray(upload.vertexArray);
        BindInstanceAttributes(batch.first);
        gl::DrawElementsInstanced(GL_TRIANGLES, upload.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.count));
        ++stats.drawCalls;
        ++stats.instancedBatches;
        // Three indices per triangle, times the instances: 36 indices drawn 50 times count as 600.
        // The cast makes the product 64-bit.
        stats.triangles += static_cast<int64_t>(upload.indexCount / 3) * batch.count;
    }
}

// Draw calls this twice, once per value of `transparent`, and each call takes the matching batches
// from the same list in their stored order. The vertices are already in world space, hence the
// identity matrix.
void RenderDevice::DrawVertexBatches(const DrawList& list, bool transparent, RenderStats& stats) {
    _shadowsThisFrame = list.shadows;
    gl::BindVertexArray(_vertexArray);
    SetIdentityInstance();
    for (const DrawList::VertexBatch& batch : list.vertexBatches) {
        if (batch.transparent != transparent || batch.indexCount == 0) {
            continue;
        }
        UseMaterial(_scene, batch.mode, batch.texture, batch.receiveShadows);
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                         Offset(batch.firstIndex * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += batch.indexCount / 3;
    }
}

// Entered with blending on and depth writes off. Batches share one buffer and differ in where
// their instance pointers start.
void RenderDevice::DrawParticles(const DrawList& list, RenderStats& stats) {
    if (list.particleBatches.empty()) {
        return;
    }
    gl::UseProgram(_particle.id);
    const glm::mat4 viewProjection = list.projection * list.view;
    gl::UniformMatrix4fv(_particle.Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl::Uniform3fv(_particle.Uniform("u_cameraRight"), 1, glm::value_ptr(list.cameraRight));
    gl::Uniform3fv(_particle.Uniform("u_cameraUp"), 1, glm::value_ptr(list.cameraUp));
    gl::Uniform1i(_particle.Uniform("u_texture"), 0);
    gl::BindVertexArray(_particleArray);
    Stream(_particles, GL_ARRAY_BUFFER, list.particles.data(), list.particles.size() * sizeof(DrawList::Particle));
    using Particle = DrawList::Particle;
    for (const DrawList::ParticleBatch& batch : list.particleBatches) {
        const size_t base = batch.first * sizeof(Particle);
        // Relies on Stream having left the particle buffer bound. GLES 3.0 can't start at a given
        // instance, so the batch's offset goes into the pointers, as in BindInstanceAttributes.
        gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), Offset(base + offsetof(Particle, positionSize)));
        gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), Offset(base + offsetof(Particle, color)));
        const bool blend = batch.mode == MaterialMode::Transparent;
        gl::Uniform1i(_particle.Uniform("u_blend"), blend ? 1 : 0);
        gl::Uniform1i(_particle.Uniform("u_hasTexture"), batch.texture != nullptr ? 1 : 0);
        gl::BindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
        // Batches that aren't transparent write depth, so they hide what lies behind them;
        // transparent ones don't.
        gl::DepthMask(blend ? GL_FALSE : GL_TRUE);
        gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(batch.count));
        ++stats.drawCalls;
    }
    // The last batch may have turned depth writes on, and DrawLines, which comes next, expects
    // them off.
    gl::DepthMask(GL_FALSE);
}

void RenderDevice::DrawLines(const DrawList& list, RenderStats& stats) {
    if (list.lines.empty()) {
        return;
    }
    gl::UseProgram(_line.id);
    const glm::mat4 viewProjection = list.projection * list.view;
    gl::UniformMatrix4fv(_line.Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl::BindVertexArray(_lineArray);
    Stream(_lines, GL_ARRAY_BUFFER, list.lines.data(), list.lines.size() * sizeof(DrawList::LineVertex));
    // GL_LINES takes vertices in pairs, so 10 vertices make 5 separate segments.
    gl::DrawArrays(GL_LINES, 0, static_cast<GLsizei>(list.lines.size()));
    ++stats.drawCalls;
}

// Sets up blending itself, because a frame without a camera never turns it on. With the depth test
// off, batches cover the scene and each other in list order. The test is switched back on at the
// end.
void RenderDevice::DrawOverlay(const DrawList& list, RenderStats& stats) {
    if (list.overlayBatches.empty()) {
        return;
    }
    gl::Disable(GL_DEPTH_TEST);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::UseProgram(_overlay.id);
    gl::Uniform2f(_overlay.Uniform("u_screenSize"), static_cast<float>(list.width), static_cast<float>(list.height));
    gl::Uniform1i(_overlay.Uniform("u_texture"), 0);
    gl::BindVertexArray(_overlayArray);
    Stream(_overlayVertices, GL_ARRAY_BUFFER, list.overlayVertices.data(),
           list.overlayVertices.size() * sizeof(DrawList::OverlayVertex));
    for (const DrawList::OverlayBatch& batch : list.overlayBatches) {
        gl::BindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
        // Here `first` and `count` are in vertices, not bytes, and no index buffer is involved.
        gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
        ++stats.drawCalls;
    }
    gl::Enable(GL_DEPTH_TEST);
}

// Resizes `pixels` to width * height * 4 bytes, reads the default framebuffer, then flips the rows
// in place.
void RenderDevice::ReadPixels(int width, int height, std::vector<uint8_t>& pixels) const {
    // Widened before multiplying so that large images don't overflow int.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    pixels.resize(rowBytes * static_cast<size_t>(height));
    gl::Finish();
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first; image files start at the top.
    std::vector<uint8_t> row(rowBytes);
    // Swaps rows from the outside in through a spare row. With a height of 5 it swaps 0 with 4 and
    // 1 with 3 and leaves row 2; with a height of 0 or 1 the loop doesn't run.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* topRow = pixels.data() + static_cast<size_t>(top) * rowBytes;
        uint8_t* bottomRow = pixels.data() + static_cast<size_t>(bottom) * rowBytes;
        std::memcpy(row.data(), topRow, rowBytes);
        std::memcpy(topRow, bottomRow, rowBytes);
        std::memcpy(bottomRow, row.data(), rowBytes);
    }
}

}  // namespace engine
