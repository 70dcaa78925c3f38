/*
 * Loads TrueType data through stb_truetype and turns it into glyph textures on demand. LoadFile
 * reads a whole file and hands it to FromBytes, which validates it; Load and Default are built on
 * LoadFile and differ in where they report a failure. Atlas looks up a size and calls Rasterise on
 * a miss, which packs the glyphs, flips the picture and converts the metrics to y-up pixels. The
 * font keeps its bytes for life, since stb_truetype reads outlines and kerning from them at each
 * call.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include <fmt/format.h>
#include <stb_truetype.h>

#include "engine/content/AssetRegistry.h"
#include "engine/core/Log.h"

namespace engine {

// Defined here so that the header needs no stb_truetype types.
struct Font::Info {
    stbtt_fontinfo font;
};

namespace {

constexpr int MAX_PIXEL_SIZE = 512;
// Limit for each side of an atlas, in pixels; it also guarantees that the growing loop in
// Rasterise ends.
constexpr int MAX_ATLAS_SIDE = 4096;

}  // namespace

namespace {

// Used by both the area estimate and the packer; the two must agree or the first guess at the
// atlas size will be off.
constexpr int GLYPH_PADDING = 4;

// Pixels the atlas's glyphs take at a scale, each with its padding.
size_t GlyphArea(const stbtt_fontinfo& font, float scale) {
    size_t area = 0;
    for (uint32_t codepoint = FontAtlas::FIRST; codepoint <= FontAtlas::LAST; ++codepoint) {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        stbtt_GetCodepointBitmapBox(&font, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
        // A glyph box of 10 by 14 pixels counts as 14 by 18, or 252.
        area += static_cast<size_t>(x1 - x0 + GLYPH_PADDING) * static_cast<size_t>(y1 - y0 + GLYPH_PADDING);
    }
    return area;
}

}  // namespace

const Glyph& FontAtlas::GlyphFor(uint32_t codepoint) const {
    // Codes 127 to 159 are control characters lying inside the table's range. The replacement '?'
    // is 63, so it is read from index 31.
    if (codepoint < FIRST || codepoint > LAST || (codepoint > 126 && codepoint < 160)) {
        codepoint = '?';
    }
    return glyphs[codepoint - FIRST];
}

Font::Font(std::vector<uint8_t> bytes, std::string name, std::unique_ptr<Info> info)
    : _name(std::move(name)), _bytes(std::move(bytes)), _info(std::move(info)) {}

// Must be defined where Info is complete, because destroying the unique_ptr deletes it.
Font::~Font() = default;

std::unique_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, std::string name, std::string& error) {
    auto info = std::make_unique<Info>();
    // An empty vector may have a null data pointer, so it is turned into a failed offset without
    // calling the library.
    const int offset = bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info->font, bytes.data(), offset)) {
        error = fmt::format("\"{}\" is not a TrueType font", name);
        return nullptr;
    }
    // The font info points into the bytes; a vector's buffer stays put when the vector moves.
    return std::unique_ptr<Font>(new Font(std::move(bytes), std::move(name), std::move(info)));
}

std::unique_ptr<Font> Font::LoadFile(const std::string& path, std::string& error) {
    // Opened at the end so that the position gives the file's size; the seek below returns to the
    // start for reading.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = fmt::format("cannot open font \"{}\"", path);
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(file.tellg()));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return FromBytes(std::move(bytes), path, error);
}

const Font* Font::Default() {
    // A function-local static runs this once. A failed load is stored as null too, so later calls
    // neither retry nor log again.
    static const std::unique_ptr<Font> font = [] {
        std::string error;
        std::unique_ptr<Font> loaded = LoadFile(std::string(DEFAULT_PATH), error);
        if (loaded == nullptr) {
            Log::Error("Text has no default font: {} (install fonts-dejavu-core)", error);
        }
        return loaded;
    }();
    return font.get();
}

std::unique_ptr<Font> Font::Load(const AssetSource& source) {
    std::string error;
    std::unique_ptr<Font> font = LoadFile(source.fullPath.string(), error);
    if (font == nullptr) {
        source.errors.Add(source.path, error);
    }
    return font;
}

const FontAtlas& Font::Atlas(int pixelSize) const {
    // Clamping before the lookup makes all oversized requests share one entry: 600 and 900 both
    // use the atlas for 512.
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    // A new size inserts a null entry, filled just below. The map owns atlases through pointers
    // and nothing here removes them, so returned references last as long as the font.
    std::unique_ptr<FontAtlas>& atlas = _atlases[pixelSize];
    if (atlas == nullptr) {
        atlas = Rasterise(pixelSize);
    }
    return *atlas;
}

float Font::Kerning(const FontAtlas& atlas, uint32_t left, uint32_t right) const {
    // The library answers in font units, hence the scale. The characters are looked up as given,
    // without GlyphFor's replacement by '?'.
    return atlas.scale * static_cast<float>(stbtt_GetCodepointKernAdvance(&_info->font, static_cast<int>(left),
                                                                           static_cast<int>(right)));
}

std::unique_ptr<FontAtlas> Font::Rasterise(int pixelSize) const {
    auto atlas = std::make_unique<FontAtlas>();
    atlas->pixelSize = pixelSize;
    atlas->scale = stbtt_ScaleForPixelHeight(&_info->font, static_cast<float>(pixelSize));
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&_info->font, &ascent, &descent, &lineGap);
    atlas->ascent = ascent * atlas->scale;
    atlas->descent = descent * atlas->scale;
    // Descent is negative, so subtracting it adds its depth. With ascent 800, descent -200, gap 90
    // and a scale of 0.02, the line height is 1090 * 0.02 = 21.8 pixels.
    atlas->lineHeight = (ascent - descent + lineGap) * atlas->scale;

    constexpr int COUNT = FontAtlas::LAST - FontAtlas::FIRST + 1;
    std::vector<stbtt_packedchar> packed(COUNT);
    std::vector<uint8_t> coverage;
    // Start at the smallest power-of-two rectangle (as wide as high, or twice as wide) that holds
    // the glyphs' padded boxes with a little room for the packer, and grow it until all fit: an
    // atlas twice the size it needs is rasterised, cleared and uploaded for nothing.
    const size_t needed = GlyphArea(_info->font, atlas->scale) * 5 / 4;
    int width = 64;
    int height = 64;
    while (width < MAX_ATLAS_SIDE && static_cast<size_t>(width) * height < needed) {
        if (height < width) {
            height *= 2;
        } else {
            width *= 2;
        }
    }
    // Enough area does not guarantee that the boxes fit, so packing itself decides. Each failed
    // try doubles the shorter side, or the width when they are equal, and starts again with
    // cleared coverage. At the largest square the loop ends whether or not all glyphs fitted.
    for (;;) {
        coverage.assign(static_cast<size_t>(width) * height, 0);
        stbtt_pack_context context;
        // Glyphs sit GLYPH_PADDING pixels apart: the renderer mipmaps textures, and a scaled-down
        // label would otherwise sample its neighbours' edges.
        int fitted = 0;
        if (stbtt_PackBegin(&context, coverage.data(), width, height, 0, GLYPH_PADDING, nullptr)) {
            // Font index 0 matches the one FromBytes opened, so metrics and pictures come from the
            // same face of a collection.
            fitted = stbtt_PackFontRange(&context, _bytes.data(), 0, static_cast<float>(pixelSize), FontAtlas::FIRST,
                                         COUNT, packed.data());
            stbtt_PackEnd(&context);
        }
        if (fitted || (width >= MAX_ATLAS_SIDE && height >= MAX_ATLAS_SIDE)) {
            break;
        }
        if (height < width) {
            height *= 2;
        } else {
            width *= 2;
        }
    }
    // Coverage rows run top to bottom; textures run bottom to top. Alpha only: an atlas is white.
    std::vector<uint8_t> pixels(coverage.size());
    for (int y = 0; y < height; ++y) {
        // In an atlas 128 rows high, row 0 moves to row 127.
        std::memcpy(&pixels[static_cast<size_t>(height - 1 - y) * width], &coverage[static_cast<size_t>(y) * width],
                    static_cast<size_t>(width));
    }
    atlas->texture = std::make_shared<UiTexture>(width, height, std::move(pixels),
                                                 fmt::format("{} {}px", _name, pixelSize), TextureFormat::Alpha8);
    const float inverseWidth = 1.0f / static_cast<float>(width);
    const float inverseHeight = 1.0f / static_cast<float>(height);
    for (int i = 0; i < COUNT; ++i) {
        const stbtt_packedchar& source = packed[i];
        Glyph& glyph = atlas->glyphs[i];
        glyph.advance = source.xadvance;
        glyph.visible = source.x1 > source.x0 && source.y1 > source.y0;
        // The packer measures y downwards from the baseline, so the signs flip and top and bottom
        // trade places. A glyph from yoff -10 to yoff2 2 gets offsets from -2 to 10.
        glyph.offsetMin = {source.xoff, -source.yoff2};
        glyph.offsetMax = {source.xoff2, -source.yoff};
        // Flipped to match the reversed rows: in a height of 128, rows 32 to 48 become v from
        // 0.625 to 0.75.
        glyph.uvMin = {source.x0 * inverseWidth, 1.0f - source.y1 * inverseHeight};
        glyph.uvMax = {source.x1 * inverseWidth, 1.0f - source.y0 * inverseHeight};
    }
    return atlas;
}

}  // namespace engine
