/*
 * Keeps a label's layout current and hands its glyph quads to the draw list. Setters only change
 * fields; Layout and Populate both go through Refresh, which rebuilds when the inputs differ from
 * the copies kept at the last build.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

const Font* Text::GetFont() const {
    return _font ? _font.Get() : Font::Default();
}

void Text::Refresh(const Rect& rect) {
    const TextSettings settings{GetFont(), std::max(_fontSize, 1), _alignment, _wrap, _lineSpacing};
    // A new setting that affects the layout must be compared here too, or changing it would leave
    // the old layout in place.
    const bool same = _built && _builtText == _text && _builtRect == rect && _builtSettings.font == settings.font &&
                      _builtSettings.fontSize == settings.fontSize && _builtSettings.alignment == settings.alignment &&
                      _builtSettings.wrap == settings.wrap && _builtSettings.lineSpacing == settings.lineSpacing;
    if (same) {
        return;
    }
    _layout.Build(_text, settings, rect);
    _builtText = _text;
    _builtSettings = settings;
    _builtRect = rect;
    _built = true;
}

const TextLayout& Text::Layout() {
    const RectTransform* rect = GetRectTransform();
    Refresh(rect != nullptr ? rect->GetRect() : Rect{});
    return _layout;
}

float Text::PreferredWidth() const {
    const Font* font = GetFont();
    if (font == nullptr) {
        return 0.0f;
    }
    float widest = 0.0f;
    const std::string_view text = _text;
    // For "ab\ncd" the lines begin at 0 and 3, and the next begin, 6, ends the loop. Empty text is
    // measured once, as an empty line.
    for (size_t begin = 0; begin <= text.size();) {
        const size_t end = std::min(text.find('\n', begin), text.size());
        widest = std::max(widest, TextLayout::MeasureWidth(text.substr(begin, end - begin), *font, std::max(_fontSize, 1)));
        begin = end + 1;
    }
    return widest;
}

void Text::Populate(UiDrawList& list, const GraphicDraw& draw) {
    Refresh(draw.rect);
    const UiTexture* texture = _layout.Texture();
    for (const GlyphQuad& quad : _layout.Quads()) {
        list.AddQuad(texture, draw.toWorld, quad.min, quad.max, quad.uvMin, quad.uvMax, draw.color, draw.worldSpace);
    }
}

}  // namespace engine
