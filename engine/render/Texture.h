#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a texture's pixels are stored: four bytes a pixel, or one byte of coverage a pixel that
// samples as white with that alpha (glyph atlases: a quarter of the memory).
enum class TextureFormat : uint8_t { Rgba8, Alpha8 };

// An RGBA8 (or alpha-only) image, kept on the CPU and uploaded by the renderer on first use (and
// again when its Version changes). Rows run bottom to top, as GL reads them, so texture coordinate
// (0, 0) is the bottom-left pixel. Shared by std::shared_ptr. The same class serves materials and
// the user interface (sprites, glyph atlases), so the renderer draws UI quads from it directly.
class Texture {
public:
    static constexpr std::string_view AssetKind = "texture";
    // Images read from files: a side of at most 4096 pixels (what phones' GPUs take), a file of at
    // most 64 MB. A larger image is refused before it is decoded.
    static constexpr int MAX_IMAGE_SIDE = 4096;
    static constexpr size_t MAX_IMAGE_FILE_BYTES = size_t{64} << 20;

    // [Limit: width, height >= 1; pixels empty (white) or width × height × BytesPerPixel bytes]
    Texture(int width, int height, std::vector<uint8_t> pixels = {}, std::string name = "",
            TextureFormat format = TextureFormat::Rgba8);
    ~Texture();

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Null, with `error` naming the file, when it cannot be read as an image.
    static std::shared_ptr<Texture> Load(const std::string& path, std::string& error);
    // The same for a PNG (or other stb-readable) file, with errors naming the image as the UI's do.
    static std::shared_ptr<Texture> LoadPng(const std::string& path, std::string& error);
    // From encoded bytes already in memory; `name` is used in the error.
    static std::shared_ptr<Texture> FromEncoded(const uint8_t* data, size_t size, const std::string& name,
                                                std::string& error);

    // The pixel at (x, y), y counted from the bottom row, as RGBA bytes (R in the high byte); an
    // alpha-only pixel reads as white with its alpha.
    uint32_t PixelAt(int x, int y) const;

    const std::string& Name() const { return _name; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }
    int BytesPerPixel() const { return _format == TextureFormat::Alpha8 ? 1 : 4; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    void SetPixels(std::vector<uint8_t> pixels);

    uint32_t Id() const { return _id; }
    uint32_t Version() const { return _version; }
    static void TakeDestroyedIds(std::vector<uint32_t>& ids);

private:
    std::string _name;
    int _width;
    int _height;
    TextureFormat _format;
    std::vector<uint8_t> _pixels;
    uint32_t _id;
    uint32_t _version = 1;
};

}  // namespace engine
