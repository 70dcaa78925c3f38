#pragma once

#include <string>

#include "engine/content/Asset.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// A text label: UTF-8 text in a font (the default DejaVu Sans when none is set) at a pixel size,
// laid out in its rectangle with an alignment, wrapping at blanks unless `wrap` is off. The
// layout is redone only when the text, the settings or the rectangle's size change.
class Text final : public Graphic {
    QUIVER_COMPONENT(Text)

public:
    static void Reflect(auto& type) {
        Graphic::Reflect(type);
        type.Field("text", &Text::_text)
            .Field("font", &Text::_font)
            .Field("fontSize", &Text::_fontSize)
            .Field("alignment", &Text::_alignment)
            .Field("wrap", &Text::_wrap)
            .Field("lineSpacing", &Text::_lineSpacing);
    }

    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text) { _text.assign(text); }
    // The font set, or the default font.
    const Font* GetFont() const;
    void SetFont(const Font* font) { _font = Asset<Font>(font, nullptr); }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }

    // The layout for the present text and rectangle, in the rectangle's local coordinates.
    const TextLayout& Layout();
    // Width of the widest line when only line breaks ("\n") break lines.
    float PreferredWidth() const;

    void Populate(UiDrawList& list, const GraphicDraw& draw) override;

private:
    void Refresh(const Rect& rect);

    std::string _text;
    Asset<Font> _font;
    int _fontSize = 36;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    float _lineSpacing = 1.0f;

    TextLayout _layout;
    // What the layout was built from.
    std::string _builtText;
    TextSettings _builtSettings;
    Rect _builtRect;
    bool _built = false;
};

}  // namespace engine
