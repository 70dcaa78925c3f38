/*
 * Holds an image as RGBA8 pixels in memory, bottom row first, and loads it from encoded data.
 * LoadPng reads a whole file and passes the bytes to FromEncoded, which decodes and flips them and
 * constructs the texture. Both report failure by returning null with a message in `error`. Each
 * texture takes a number from a shared counter, and replacing its pixels raises its version.
 */
#include "engine/ui/UiTexture.h"

#include <atomic>
#include <cassert>
#include <cstring>
#include <fstream>

#include <fmt/format.h>
#include <stb_image.h>

namespace engine {
namespace {

// Atomic, so textures constructed on different threads get different ids. The first id is 1.
std::atomic<uint32_t> g_lastTextureId{0};

}  // namespace

UiTexture::UiTexture(int width, int height, std::vector<uint8_t> pixels, std::string name)
    : _name(std::move(name)), _width(width), _height(height), _pixels(std::move(pixels)), _id(++g_lastTextureId) {
    assert(width >= 1 && height >= 1 && "A texture is at least one pixel");
    // Passing no pixels gives an opaque white texture of the requested size.
    if (_pixels.empty()) {
        _pixels.assign(static_cast<size_t>(width) * height * 4, 255);
    }
    assert(_pixels.size() == static_cast<size_t>(width) * height * 4 && "Pixels are width × height RGBA8");
}

std::shared_ptr<UiTexture> UiTexture::LoadPng(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = fmt::format("cannot open image \"{}\"", path);
        return nullptr;
    }
    // The file was opened at its end, so the position is its size. An empty file yields zero
    // bytes, which FromEncoded rejects.
    std::vector<uint8_t> bytes(static_cast<size_t>(file.tellg()));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return FromEncoded(bytes.data(), bytes.size(), path, error);
}

std::shared_ptr<UiTexture> UiTexture::FromEncoded(const uint8_t* data, size_t size, const std::string& name,
                                                  std::string& error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The decoder takes the length as an int, so a larger size must be refused before the cast.
    if (size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        error = fmt::format("image \"{}\" is empty or too large", name);
        return nullptr;
    }
    // Decoded top row first; flipped below rather than through stb's global flip switch, which
    // other parts of the engine may set differently.
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (decoded == nullptr) {
        error = fmt::format("image \"{}\" cannot be read: {}", name, stbi_failure_reason());
        return nullptr;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels(rowBytes * height);
    for (int row = 0; row < height; ++row) {
        // In an image four rows high, decoded row 0 lands in row 3 and row 3 in row 0.
        std::memcpy(pixels.data() + rowBytes * (height - 1 - row), decoded + rowBytes * row, rowBytes);
    }
    stbi_image_free(decoded);
    return std::make_shared<UiTexture>(width, height, std::move(pixels), name);
}

uint32_t UiTexture::PixelAt(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < _width && y < _height && "Pixel outside the texture");
    // With a width of 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. Red ends up in the
    // highest byte, so opaque red reads as 0xFF0000FF.
    const uint8_t* pixel = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    return uint32_t(pixel[0]) << 24 | uint32_t(pixel[1]) << 16 | uint32_t(pixel[2]) << 8 | pixel[3];
}

void UiTexture::SetPixels(std::vector<uint8_t> pixels) {
    assert(pixels.size() == static_cast<size_t>(_width) * _height * 4 && "Pixels are width × height RGBA8");
    _pixels = std::move(pixels);
    ++_version;
}

}  // namespace engine
