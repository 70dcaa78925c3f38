#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"

namespace engine {

class Texture;

// Screen-space drawing over the 3D view: textured, tinted quads in screen pixels ((0, 0) at the
// bottom left, y up), drawn after the 3D pass in the order added, alpha-blended, without depth.
// User-interface code adds its quads every frame (images, text glyphs from a font atlas); the
// render system draws them and clears the list. Quads with the same texture next to each other
// in the order are drawn in one call. Storage is kept between frames.
class Overlay {
public:
    struct Quad {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        // Texture coordinates at min and at max; rows of textures run bottom to top.
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{1.0f};
        Color color = Color::White();
        // Not owned, and must live until the frame is drawn; null draws the colour alone.
        const Texture* texture = nullptr;
        // A turned quad: its four corners counter-clockwise from the one at uvMin (the corners of
        // min and max are then ignored).
        bool turned = false;
        std::array<glm::vec2, 4> corners{};
    };

    void AddQuad(const Quad& quad) { _quads.push_back(quad); }
    void AddRect(glm::vec2 min, glm::vec2 max, const Color& color) { _quads.push_back({min, max, {0, 0}, {1, 1}, color, nullptr, false, {}}); }
    const std::vector<Quad>& Quads() const { return _quads; }
    void Clear() { _quads.clear(); }

private:
    std::vector<Quad> _quads;
};

}  // namespace engine
