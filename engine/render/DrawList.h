#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Mesh;
class Texture;

// One frame's drawing, prepared on the CPU by the render system and handed to the device: no
// GL here. Every list is cleared, never shrunk, so steady play reuses the same storage.
struct DrawList {
    struct Instance {
        glm::mat4 model;
        Color color;
    };
    // `count` instances of one mesh, starting at `first` in `instances`.
    struct MeshBatch {
        const Mesh* mesh = nullptr;
        const Texture* texture = nullptr;
        MaterialMode mode = MaterialMode::Lit;
        bool receiveShadows = true;
        uint32_t first = 0;
        uint32_t count = 0;
    };
    // Geometry already in world space (posed skinned meshes, trails).
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec2 uv;
        Color color;
    };
    struct VertexBatch {
        const Texture* texture = nullptr;
        bool transparent = false;
        MaterialMode mode = MaterialMode::Lit;
        bool castShadows = true;
        bool receiveShadows = true;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    struct Particle {
        glm::vec4 positionSize;
        Color color;
    };
    struct ParticleBatch {
        const Texture* texture = nullptr;
        MaterialMode mode = MaterialMode::Transparent;
        uint32_t first = 0;
        uint32_t count = 0;
    };
    struct LineVertex {
        glm::vec3 position;
        Color color;
    };
    // Screen-space overlay, in pixels.
    struct OverlayVertex {
        glm::vec2 position;
        glm::vec2 uv;
        Color color;
    };
    struct OverlayBatch {
        const Texture* texture = nullptr;
        uint32_t first = 0;
        uint32_t count = 0;
    };

    // The drawable, in pixels.
    int width = 1;
    int height = 1;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraRight{1, 0, 0};
    glm::vec3 cameraUp{0, 1, 0};
    Color clearColor = Color::Black();
    bool hasCamera = false;

    // Towards the light, unit length.
    glm::vec3 toLight{0, 1, 0};
    glm::vec3 lightColor{0.0f};
    bool shadows = false;
    float shadowStrength = 0.0f;
    bool softShadows = true;
    glm::mat4 lightViewProjection{1.0f};
    RenderSettings settings;

    std::vector<Instance> instances;
    std::vector<MeshBatch> opaqueBatches;
    std::vector<MeshBatch> shadowBatches;
    std::vector<MeshBatch> transparentBatches;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<VertexBatch> vertexBatches;
    std::vector<Particle> particles;
    std::vector<ParticleBatch> particleBatches;
    std::vector<LineVertex> lines;
    std::vector<OverlayVertex> overlayVertices;
    std::vector<OverlayBatch> overlayBatches;

    void Clear() {
        instances.clear();
        opaqueBatches.clear();
        shadowBatches.clear();
        transparentBatches.clear();
        vertices.clear();
        indices.clear();
        vertexBatches.clear();
        particles.clear();
        particleBatches.clear();
        lines.clear();
        overlayVertices.clear();
        overlayBatches.clear();
        hasCamera = false;
        shadows = false;
    }
};

}  // namespace engine
