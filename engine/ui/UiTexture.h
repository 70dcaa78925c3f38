#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An RGBA8 image for the user interface, kept on the CPU; the renderer uploads it on first use
// and again whenever Version changes. Rows run bottom to top, as GL reads them, so texture
// coordinate (0, 0) is the bottom-left pixel. Made in code (a plain colour, a glyph atlas) or
// loaded from a PNG file.
class UiTexture {
public:
    // [Limit: width, height >= 1; pixels empty (opaque white) or width × height × 4 bytes]
    UiTexture(int width, int height, std::vector<uint8_t> pixels = {}, std::string name = "");

    UiTexture(const UiTexture&) = delete;
    UiTexture& operator=(const UiTexture&) = delete;

    // Null, with `error` naming the file and the reason, when the file is not a readable image.
    static std::shared_ptr<UiTexture> LoadPng(const std::string& path, std::string& error);
    // The same from bytes already in memory; `name` is used in the error.
    static std::shared_ptr<UiTexture> FromEncoded(const uint8_t* data, size_t size, const std::string& name,
                                                  std::string& error);

    const std::string& Name() const { return _name; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    // The pixel at (x, y), y counted from the bottom row, as RGBA bytes.
    uint32_t PixelAt(int x, int y) const;
    // [Limit: pixels.size() == width × height × 4]
    void SetPixels(std::vector<uint8_t> pixels);

    // Unique among the textures of the process, never 0.
    uint32_t Id() const { return _id; }
    uint32_t Version() const { return _version; }

private:
    std::string _name;
    int _width;
    int _height;
    std::vector<uint8_t> _pixels;
    uint32_t _id;
    uint32_t _version = 1;
};

}  // namespace engine
