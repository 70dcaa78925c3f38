#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiTexture.h"

namespace engine {

struct AssetSource;

// One glyph of an atlas. Offsets are from the pen position on the baseline, y up, in pixels.
struct Glyph {
    glm::vec2 offsetMin{0.0f};
    glm::vec2 offsetMax{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    float advance = 0.0f;
    bool visible = false;  // False for blanks: they advance the pen and draw nothing.
};

// The glyphs of one font at one pixel size, rasterised once into an alpha-only texture (it samples
// as white with the glyph coverage in alpha), no larger than the glyphs need. Covers printable
// ASCII and Latin-1; other characters show as '?'.
struct FontAtlas {
    static constexpr uint32_t FIRST = 32;
    static constexpr uint32_t LAST = 255;

    int pixelSize = 0;
    float scale = 0.0f;  // Font units to pixels.
    float ascent = 0.0f;  // Above the baseline, pixels.
    float descent = 0.0f;  // Below the baseline, pixels, negative.
    float lineHeight = 0.0f;  // Baseline to baseline, pixels.
    std::shared_ptr<UiTexture> texture;
    std::array<Glyph, LAST - FIRST + 1> glyphs{};

    const Glyph& GlyphFor(uint32_t codepoint) const;
};

// A TrueType font (content files ".ttf"). Sizes are pixel heights from the lowest descender to
// the highest ascender; each size used is rasterised on first use and kept, so text drawn at a
// size seen before costs no rasterising.
class Font {
public:
    static constexpr std::string_view AssetKind = "font";
    // The font text uses when none is set, from Debian's fonts-dejavu-core.
    static constexpr std::string_view DEFAULT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null, with the reason in `error`, when the bytes are not a TrueType font.
    static std::unique_ptr<Font> FromBytes(std::vector<uint8_t> bytes, std::string name, std::string& error);
    static std::unique_ptr<Font> LoadFile(const std::string& path, std::string& error);
    // The default font, loaded once; null (after one logged error) when it is not installed.
    static const Font* Default();
    // The asset loader for ".ttf" files.
    static std::unique_ptr<Font> Load(const AssetSource& source);

    const std::string& Name() const { return _name; }
    // [Limit: 1..512 pixels; larger sizes are clamped]
    const FontAtlas& Atlas(int pixelSize) const;
    // Extra advance between two characters, in pixels at the atlas's size (usually negative).
    float Kerning(const FontAtlas& atlas, uint32_t left, uint32_t right) const;

private:
    struct Info;

    Font(std::vector<uint8_t> bytes, std::string name, std::unique_ptr<Info> info);
    std::unique_ptr<FontAtlas> Rasterise(int pixelSize) const;

    std::string _name;
    std::vector<uint8_t> _bytes;
    std::unique_ptr<Info> _info;
    mutable std::map<int, std::unique_ptr<FontAtlas>> _atlases;
};

}  // namespace engine
