/*
 * Turns UTF-8 text into lines and then into textured quads. Build clears the old result,
 * BreakLines records each line as a byte range with its width, and PlaceLines decodes those ranges
 * again to set the glyphs. Both passes must add up kerning and advances in the same way, or
 * centred and right-aligned lines would miss their place.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace engine {

// Needs `position` inside the text and moves it by at least one byte, so decoding loops always
// end. Malformed input yields '?'.
uint32_t DecodeUtf8(std::string_view text, size_t& position) {
    const auto byte = [&text](size_t index) { return static_cast<uint8_t>(text[index]); };
    const uint8_t lead = byte(position++);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    uint32_t codepoint = 0;
    // The lead byte's high bits tell how many bytes follow, each adding six bits: 0xC3 0xA9 gives
    // 3, then 3 * 64 + 41 = 233.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        codepoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        codepoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        codepoint = lead & 0x07;
    } else {
        return '?';
    }
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so it is read next as a character of its own: 0xC3
        // followed by 'A' gives '?' and then 'A'.
        if (position >= text.size() || (byte(position) & 0xC0) != 0x80) {
            return '?';
        }
        codepoint = codepoint << 6 | (byte(position++) & 0x3F);
    }
    return codepoint;
}

float TextLayout::MeasureWidth(std::string_view text, const Font& font, int fontSize) {
    const FontAtlas& atlas = font.Atlas(fontSize);
    float width = 0.0f;
    uint32_t previous = 0;
    for (size_t position = 0; position < text.size();) {
        const uint32_t codepoint = DecodeUtf8(text, position);
        width += (previous != 0 ? font.Kerning(atlas, previous, codepoint) : 0.0f) + atlas.GlyphFor(codepoint).advance;
        previous = codepoint;
    }
    return width;
}

void TextLayout::Build(std::string_view text, const TextSettings& settings, const Rect& rect) {
    // Cleared before the font check, so that a null font leaves an empty layout rather than the
    // previous one.
    _lines.clear();
    _quads.clear();
    _texture = nullptr;
    _bounds = Rect{rect.min, {0, 0}};
    if (settings.font == nullptr) {
        return;
    }
    const FontAtlas& atlas = settings.font->Atlas(settings.fontSize);
    _texture = atlas.texture.get();
    BreakLines(text, *settings.font, atlas, rect.size.x, settings.wrap);
    PlaceLines(text, *settings.font, atlas, settings, rect);
}

void TextLayout::BreakLines(std::string_view text, const Font& font, const FontAtlas& atlas, float maxWidth,
                            bool wrap) {
    // A little slack so that text measured to fit exactly does not wrap on rounding.
    const float limit = maxWidth + 0.01f;
    size_t lineBegin = 0;
    size_t position = 0;
    float width = 0.0f;
    uint32_t previous = 0;
    size_t blank = std::string_view::npos;
    float widthAtBlank = 0.0f;
    // Ends the line before byte `end` and resumes reading at `next`, which may lie behind the
    // present position; those characters are then measured again.
    const auto endLine = [&](size_t end, float lineWidth, size_t next) {
        _lines.push_back(Line{lineBegin, end, lineWidth});
        lineBegin = next;
        position = next;
        width = 0.0f;
        previous = 0;
        blank = std::string_view::npos;
    };
    while (position < text.size()) {
        const size_t start = position;
        const uint32_t codepoint = DecodeUtf8(text, position);
        if (codepoint == '\n') {
            endLine(start, width, position);
            continue;
        }
        const float advance =
            (previous != 0 ? font.Kerning(atlas, previous, codepoint) : 0.0f) + atlas.GlyphFor(codepoint).advance;
        // A line takes at least one character, however narrow the rectangle; otherwise the break
        // before `start` would repeat forever. With advances of 10, no kerning and a width of 50,
        // "abc defg" overflows at 'e' and breaks at the blank: "abc" is 30 wide and "defg" starts
        // afresh.
        if (wrap && start > lineBegin && width + advance > limit) {
            if (codepoint == ' ') {
                endLine(start, width, position);
            } else if (blank != std::string_view::npos) {
                endLine(blank, widthAtBlank, blank + 1);
            } else {
                endLine(start, width, start);
            }
            continue;
        }
        if (codepoint == ' ') {
            blank = start;
            // Taken before the blank is added, so a break here leaves its width out of the line's
            // alignment.
            widthAtBlank = width;
        }
        width += advance;
        previous = codepoint;
    }
    // Runs for empty text and after a final line break too, so there is always a line, as the
    // count minus one in PlaceLines requires.
    _lines.push_back(Line{lineBegin, text.size(), width});
}

void TextLayout::PlaceLines(std::string_view text, const Font& font, const FontAtlas& atlas,
                            const TextSettings& settings, const Rect& rect) {
    // Relies on the anchors being numbered row by row, three to a row: 5 gives column 2 and row 1,
    // the right of the middle row.
    const int anchor = static_cast<int>(settings.alignment);
    const int column = anchor % 3;
    const int row = anchor / 3;
    const float step = atlas.lineHeight * settings.lineSpacing;
    // Line spacing stretches only the steps between lines: three lines of height 20 at spacing 1.5
    // take 20 + 2 * 30 = 80.
    const float height = atlas.lineHeight + step * static_cast<float>(_lines.size() - 1);
    float top = rect.Max().y;
    if (row == 1) {
        top = rect.Center().y + height * 0.5f;
    } else if (row == 2) {
        top = rect.min.y + height;
    }
    float widest = 0.0f;
    float left = rect.Max().x;
    for (size_t index = 0; index < _lines.size(); ++index) {
        const Line& line = _lines[index];
        widest = std::max(widest, line.width);
        float x = rect.min.x;
        if (column == 1) {
            x = rect.Center().x - line.width * 0.5f;
        } else if (column == 2) {
            x = rect.Max().x - line.width;
        }
        left = std::min(left, x);
        const float baseline = top - atlas.ascent - step * static_cast<float>(index);
        uint32_t previous = 0;
        for (size_t position = line.begin; position < line.end;) {
            const uint32_t codepoint = DecodeUtf8(text, position);
            if (previous != 0) {
                x += font.Kerning(atlas, previous, codepoint);
            }
            const Glyph& glyph = atlas.GlyphFor(codepoint);
            // A glyph with nothing to show adds no quad but still moves the pen.
            if (glyph.visible) {
                const glm::vec2 pen(x, baseline);
                _quads.push_back(GlyphQuad{pen + glyph.offsetMin, pen + glyph.offsetMax, glyph.uvMin, glyph.uvMax});
            }
            x += glyph.advance;
            previous = codepoint;
        }
    }
    _bounds = Rect{{left, top - height}, {widest, height}};
}

}  // namespace engine
