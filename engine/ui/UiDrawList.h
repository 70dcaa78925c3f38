#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"

namespace engine {

class Texture;
using UiTexture = Texture;

// One frame of user interface, prepared on the CPU for the renderer: textured, coloured quads in
// draw order. Screen quads are in screen pixels (origin bottom-left, y up, z 0), to be drawn over
// the 3D view with an orthographic projection of the screen size; world quads (from world
// canvases) are in world coordinates, to be drawn in the 3D view as transparent geometry.
// Each quad is four vertices counter-clockwise from its bottom-left corner (triangles 0-1-2 and
// 0-2-3). Colours are straight (not premultiplied) alpha; the texture's colour is multiplied by
// the vertex colour. The lists are cleared, never shrunk, so steady play reuses their storage.
struct UiDrawList {
    struct Vertex {
        glm::vec3 position{0.0f};
        glm::vec2 uv{0.0f};
        Color color;
    };
    // Consecutive quads sharing a texture and a space. A null texture means plain white.
    struct Batch {
        const UiTexture* texture = nullptr;
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        bool worldSpace = false;
    };

    glm::vec2 screenSize{0.0f};
    std::vector<Vertex> vertices;
    std::vector<Batch> batches;

    void Clear() {
        vertices.clear();
        batches.clear();
    }
    size_t QuadCount() const { return vertices.size() / 4; }

    // Adds the quad with corners `min` and `max` of a local rectangle, placed by `toWorld`.
    void AddQuad(const UiTexture* texture, const glm::mat4& toWorld, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                 glm::vec2 uvMax, Color color, bool worldSpace) {
        if (batches.empty() || batches.back().texture != texture || batches.back().worldSpace != worldSpace) {
            batches.push_back(Batch{texture, static_cast<uint32_t>(vertices.size()), 0, worldSpace});
        }
        const auto place = [&toWorld](float x, float y) { return glm::vec3(toWorld * glm::vec4(x, y, 0.0f, 1.0f)); };
        vertices.push_back(Vertex{place(min.x, min.y), {uvMin.x, uvMin.y}, color});
        vertices.push_back(Vertex{place(max.x, min.y), {uvMax.x, uvMin.y}, color});
        vertices.push_back(Vertex{place(max.x, max.y), {uvMax.x, uvMax.y}, color});
        vertices.push_back(Vertex{place(min.x, max.y), {uvMin.x, uvMax.y}, color});
        batches.back().vertexCount += 4;
    }
};

}  // namespace engine
