/*
 * Checks glyph rasterising, line breaking, alignment and UTF-8 decoding against the default font,
 * then the Text component that draws with them. The plain layout tests build one shared layout
 * through a helper and read its lines, bounds and quads. Expected sizes come from the font's own
 * atlas and measured widths, so few numbers depend on the font's exact shapes. The component tests
 * go through a canvas and the draw list instead, and show that changing the text or the rectangle
 * leads to a new layout.
 */
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::test {
namespace {

constexpr int SIZE = 40;

class TextLayoutTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use font and atlas
    // without checking them for null.
    void SetUp() override {
        font = Font::Default();
        ASSERT_NE(font, nullptr) << "the default font comes from fonts-dejavu-core";
        atlas = &font->Atlas(SIZE);
    }

    // Rebuilds the one layout member and returns a reference to it, so a second call replaces what
    // an earlier result showed. Tests that compare two layouts must copy the values they need
    // first.
    const TextLayout& Lay(std::string_view text, const Rect& rect, TextAnchor alignment = TextAnchor::UpperLeft,
                          bool wrap = true, float lineSpacing = 1.0f) {
        layout.Build(text, TextSettings{font, SIZE, alignment, wrap, lineSpacing}, rect);
        return layout;
    }

    float Width(std::string_view text) const { return TextLayout::MeasureWidth(text, *font, SIZE); }

    const Font* font = nullptr;
    const FontAtlas* atlas = nullptr;
    TextLayout layout;
};

TEST_F(TextLayoutTest, TheAtlasHoldsRasterisedGlyphsTheRightWayUp) {
    EXPECT_EQ(atlas->pixelSize, SIZE);
    // Descent is negative, below the baseline, so subtracting it adds the two distances. The pixel
    // size is therefore the height from descent to ascent.
    EXPECT_NEAR(atlas->ascent - atlas->descent, SIZE, 0.5f);
    EXPECT_GE(atlas->lineHeight, atlas->ascent - atlas->descent);
    EXPECT_FALSE(atlas->GlyphFor(' ').visible);
    EXPECT_GT(atlas->GlyphFor(' ').advance, 0.0f);

    // 'T' has its bar at the top: the top row of its cell is more covered than the bottom row.
    const Glyph& t = atlas->GlyphFor('T');
    ASSERT_TRUE(t.visible);
    const UiTexture& texture = *atlas->texture;
    const int x0 = static_cast<int>(t.uvMin.x * texture.Width());
    const int x1 = static_cast<int>(t.uvMax.x * texture.Width());
    const int bottom = static_cast<int>(t.uvMin.y * texture.Height());
    // Rows count upwards from the bottom and uvMax is the exclusive edge of the cell, so the last
    // row inside it is one less.
    const int top = static_cast<int>(t.uvMax.y * texture.Height()) - 1;
    const auto coverage = [&](int y) {
        int sum = 0;
        for (int x = x0; x < x1; ++x) {
            // The lowest byte of a pixel is its alpha, which holds how much of the pixel the glyph
            // covers.
            sum += static_cast<int>(texture.PixelAt(x, y) & 0xFF);
        }
        return sum;
    };
    // Both samples lie one row inside the cell, away from its edge rows. Near the top the row
    // crosses the whole bar of the T, near the bottom only its stem, hence the factor of two.
    EXPECT_GT(coverage(top - 1), 2 * coverage(bottom + 1));
    EXPECT_GT(t.offsetMax.y, SIZE * 0.5f) << "a capital rises well above the baseline";
    EXPECT_NEAR(t.offsetMin.y, 0.0f, 1.5f) << "and sits on it";
}

TEST_F(TextLayoutTest, OneLineIsAsWideAsItsAdvancesAndSitsAtTheTopLeft) {
    const Rect rect{{100, 200}, {1000, 300}};
    Lay("LEVEL 7", rect);
    ASSERT_EQ(layout.LineCount(), 1u);
    EXPECT_EQ(layout.Quads().size(), 6u) << "a blank draws nothing";
    EXPECT_FLOAT_EQ(layout.LineWidth(0), Width("LEVEL 7"));
    EXPECT_GT(Width("LEVEL 7"), Width("LEVEL"));
    const Rect& bounds = layout.Bounds();
    EXPECT_FLOAT_EQ(bounds.min.x, 100.0f);
    EXPECT_FLOAT_EQ(bounds.Max().y, 500.0f);
    EXPECT_FLOAT_EQ(bounds.Height(), atlas->lineHeight);
    // The baseline lies one ascent below the top of the rectangle, 200 + 300 = 500, and a glyph's
    // offsets are measured from that baseline with y pointing up.
    EXPECT_NEAR(layout.Quads()[0].max.y, 500.0f - atlas->ascent + atlas->GlyphFor('L').offsetMax.y, 1e-3f);
    EXPECT_EQ(layout.Texture(), atlas->texture.get());
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInItsRectangle) {
    const Rect rect{{0, 0}, {600, 400}};
    const float width = Width("WIN");
    const float height = atlas->lineHeight;
    struct Case {
        TextAnchor anchor;
        float left;
        float bottom;
    };
    // Y points up, so an upper block has its bottom at 400 - height and a lower one at 0. With a
    // width of 100 and a height of 50, MiddleCenter would put the corner at (250, 175).
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 400 - height},
        {TextAnchor::UpperCenter, 300 - width / 2, 400 - height},
        {TextAnchor::UpperRight, 600 - width, 400 - height},
        {TextAnchor::MiddleLeft, 0, 200 - height / 2},
        {TextAnchor::MiddleCenter, 300 - width / 2, 200 - height / 2},
        {TextAnchor::MiddleRight, 600 - width, 200 - height / 2},
        {TextAnchor::LowerLeft, 0, 0},
        {TextAnchor::LowerCenter, 300 - width / 2, 0},
        {TextAnchor::LowerRight, 600 - width, 0},
    };
    for (const Case& c : cases) {
        Lay("WIN", rect, c.anchor);
        EXPECT_NEAR(layout.Bounds().min.x, c.left, 1e-3f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(layout.Bounds().min.y, c.bottom, 1e-3f) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextLayoutTest, LinesBreakAtBlanksAndAtLineBreaks) {
    // The 5 spare pixels leave room for the first two words but not for the third, so the break
    // has to fall at the second blank.
    const float fits = Width("LEVEL 12") + 5.0f;
    Lay("LEVEL 12 DONE", Rect{{0, 0}, {fits, 500}});
    ASSERT_EQ(layout.LineCount(), 2u);
    // The blank at the break counts towards neither line; otherwise this width would exceed that
    // of the two words alone.
    EXPECT_FLOAT_EQ(layout.LineWidth(0), Width("LEVEL 12"));
    EXPECT_FLOAT_EQ(layout.LineWidth(1), Width("DONE"));
    EXPECT_FLOAT_EQ(layout.Bounds().Height(), 2 * atlas->lineHeight);

    Lay("LEVEL 12 DONE", Rect{{0, 0}, {fits, 500}}, TextAnchor::UpperLeft, false);
    EXPECT_EQ(layout.LineCount(), 1u) << "without wrapping the line runs past the edge";
    EXPECT_GT(layout.Bounds().Width(), fits);

    // A word wider than the rectangle is broken inside it, and no line is wider than the box.
    const float narrow = Width("MMM") + 1.0f;
    Lay("MMMMMMMM", Rect{{0, 0}, {narrow, 500}});
    // Three letters fit on a line, so eight split into 3 + 3 + 2.
    EXPECT_EQ(layout.LineCount(), 3u);
    for (size_t line = 0; line < layout.LineCount(); ++line) {
        EXPECT_LE(layout.LineWidth(line), narrow);
    }

    // Explicit breaks, an empty line among them, and line spacing.
    Lay("A\n\nB", Rect{{0, 0}, {600, 500}}, TextAnchor::UpperLeft, true, 1.5f);
    EXPECT_EQ(layout.LineCount(), 3u);
    EXPECT_EQ(layout.Quads().size(), 2u);
    // The first line counts once and each further line adds 1.5 line heights, the empty one
    // included: 1 + 2 × 1.5 = 4 line heights.
    EXPECT_FLOAT_EQ(layout.Bounds().Height(), atlas->lineHeight * (1 + 2 * 1.5f));
    EXPECT_NEAR(layout.Quads()[0].min.y - layout.Quads()[1].min.y, 2 * 1.5f * atlas->lineHeight, 1e-3f);
}

TEST_F(TextLayoutTest, TextIsReadAsUtf8) {
    size_t position = 0;
    // The two bytes carry the bits 0x03 and 0x29: 0x03 << 6 | 0x29 = 0xE9. The position moves past
    // both bytes, ready for the next character.
    EXPECT_EQ(DecodeUtf8("\xC3\xA9", position), 0xE9u);
    EXPECT_EQ(position, 2u);
    position = 0;
    EXPECT_EQ(DecodeUtf8("\xE2\x86\x92", position), 0x2192u);
    position = 0;
    EXPECT_EQ(DecodeUtf8("\xC3", position), static_cast<uint32_t>('?')) << "cut short";
    position = 0;
    EXPECT_EQ(DecodeUtf8("\xFF", position), static_cast<uint32_t>('?'));

    // Latin-1 letters have glyphs of their own; characters outside it show as '?'.
    EXPECT_NE(Width("\xC3\xA9"), Width("?"));
    EXPECT_FLOAT_EQ(Width("\xE2\x86\x92"), Width("?"));
    Lay("caf\xC3\xA9", Rect{{0, 0}, {600, 100}});
    // Five bytes make four characters, so quads are counted per decoded character and not per
    // byte.
    EXPECT_EQ(layout.Quads().size(), 4u);
}

class TextComponentTest : public UiFixture {};

TEST_F(TextComponentTest, DrawsOneQuadPerVisibleCharacterInItsRectangle) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& rect = MakeRect("Label", canvas, {0, 0}, {600, 100});
    Text& text = rect.GetGameObject().AddComponent<Text>();
    text.SetFontSize(SIZE);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetColor({1, 0, 0, 1});
    text.SetText("LEVEL 3");

    const UiDrawList& list = ui.BuildDrawList();
    ASSERT_EQ(list.QuadCount(), 6u);
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, Font::Default()->Atlas(SIZE).texture.get());
    const float width = text.PreferredWidth();
    EXPECT_FLOAT_EQ(width, TextLayout::MeasureWidth("LEVEL 3", *Font::Default(), SIZE));
    // Centred on the screen centre, in screen pixels.
    float left = 1e9f;
    float right = -1e9f;
    for (const UiDrawList::Vertex& vertex : list.vertices) {
        left = std::min(left, vertex.position.x);
        right = std::max(right, vertex.position.x);
        EXPECT_EQ(vertex.color, (Color{1, 0, 0, 1}));
    }
    // The pixel of slack on each side allows for glyph edges that reach slightly past the measured
    // advances.
    EXPECT_GE(left, 540 - width / 2 - 1);
    EXPECT_LE(right, 540 + width / 2 + 1);
    EXPECT_GT(right - left, width * 0.9f);

    text.SetText("LEVEL 30");
    EXPECT_EQ(ui.BuildDrawList().QuadCount(), 7u) << "a changed text is laid out again";
    rect.SetSizeDelta({60, 100});
    // The layout is read with no draw list built since the resize, so it must be brought up to
    // date without waiting for a draw.
    EXPECT_GT(text.Layout().LineCount(), 1u) << "so is a resized one";
}

}  // namespace
}  // namespace engine::test
