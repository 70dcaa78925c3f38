#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/FieldType.h"
#include "engine/ui/Font.h"
#include "engine/ui/Rect.h"

namespace engine {

// Where a text block sits in its rectangle.
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

template <>
struct EnumTraits<TextAnchor> {
    static constexpr EnumEntry entries[] = {
        {"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
        {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8},
    };
};

struct TextSettings {
    const Font* font = nullptr;
    int fontSize = 36;  // Pixels from the lowest descender to the highest ascender.
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // Break lines at blanks (or inside a word longer than the width).
    float lineSpacing = 1.0f;  // Multiplies the font's line height.
};

// One character's rectangle, in the coordinates of the rectangle the text was laid out in.
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

// Lays a UTF-8 string out in a rectangle: lines broken at '\n' and, when wrapping, where the next
// character would cross the right edge; lines aligned left, centred or right; the block aligned
// to the top, middle or bottom. Text that does not fit runs past the bottom. The storage is kept
// between builds, so laying out text of a length seen before allocates nothing.
class TextLayout {
public:
    void Build(std::string_view text, const TextSettings& settings, const Rect& rect);

    std::span<const GlyphQuad> Quads() const { return _quads; }
    // The atlas the quads' texture coordinates refer to; null without a font.
    const UiTexture* Texture() const { return _texture; }
    size_t LineCount() const { return _lines.size(); }
    // Width of one line (its characters' advances and kerning), by line index.
    float LineWidth(size_t line) const { return _lines[line].width; }
    // The laid-out block: as wide as its widest line, as high as its lines.
    const Rect& Bounds() const { return _bounds; }

    // Width of one line of text without wrapping, at a font size.
    static float MeasureWidth(std::string_view text, const Font& font, int fontSize);

private:
    struct Line {
        size_t begin = 0;
        size_t end = 0;
        float width = 0.0f;
    };

    void BreakLines(std::string_view text, const Font& font, const FontAtlas& atlas, float maxWidth, bool wrap);
    void PlaceLines(std::string_view text, const Font& font, const FontAtlas& atlas, const TextSettings& settings,
                    const Rect& rect);

    std::vector<Line> _lines;
    std::vector<GlyphQuad> _quads;
    const UiTexture* _texture = nullptr;
    Rect _bounds;
};

// The next code point of UTF-8 text at `position`, which moves past it; '?' for a broken sequence.
uint32_t DecodeUtf8(std::string_view text, size_t& position);

}  // namespace engine
