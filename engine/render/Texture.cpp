/*
 * Holds images in CPU memory with their rows bottom to top, and reads them from files or encoded
 * bytes through stb_image. The loaders check the size limits before decoding, ask for four
 * channels and end in the constructor, which passes the pixels to SetPixels. Each texture takes an
 * id from a shared counter, and its destructor queues that id for TakeDestroyedIds to collect. The
 * counter, the queue and stb's flip switch have no lock here.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

#include <stb_image.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Ids only count up, so a new texture does not take over the id of a destroyed one that is still
// queued.
uint32_t g_nextId = 1;

// Never destroyed: textures kept in statics (fonts' glyph atlases) may go after it at exit.
std::vector<uint32_t>& DestroyedIds() {
    static auto* ids = new std::vector<uint32_t>();
    return *ids;
}

}  // namespace

// Sizes below 1 are raised to 1, so the buffer holds at least one pixel. The size and format are
// set before the body runs, as SetPixels computes the expected byte count from them.
Texture::Texture(int width, int height, std::vector<uint8_t> pixels, std::string name, TextureFormat format)
    : _name(std::move(name)), _width(std::max(width, 1)), _height(std::max(height, 1)), _format(format),
      _id(g_nextId++) {
    SetPixels(std::move(pixels));
}

Texture::~Texture() {
    DestroyedIds().push_back(_id);
}

void Texture::TakeDestroyedIds(std::vector<uint32_t>& ids) {
    ids.clear();
    // The swap empties the queue without copying, so each id is handed out once, and the caller's
    // cleared buffer becomes the new queue.
    ids.swap(DestroyedIds());
}

void Texture::SetPixels(std::vector<uint8_t> pixels) {
    // A 2 x 3 texture expects 24 bytes as RGBA and 6 as alpha only.
    const size_t expected = static_cast<size_t>(_width) * static_cast<size_t>(_height) * BytesPerPixel();
    if (pixels.size() != expected) {
        if (!pixels.empty()) {
            Log::Error("Texture '{}': {} bytes for {}x{} {} pixels; shown white", _name, pixels.size(), _width, _height,
                       _format == TextureFormat::Alpha8 ? "alpha" : "RGBA");
        }
        // Bytes of 255 mean opaque white in both formats. An empty vector comes here without an
        // error, as the way to ask for a white texture.
        pixels.assign(expected, 255);
    }
    _pixels = std::move(pixels);
    // Raised even when the bytes are the same, so every call leads to a new upload.
    ++_version;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string& error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header's size is checked before anything is decoded: stb would allocate it whole.
    if (stbi_info(path.c_str(), &width, &height, &channels) != 0 &&
        (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE)) {
        error = fmt::format("{}: the image is {} x {} pixels; a side may have at most {}", path, width, height,
                            MAX_IMAGE_SIDE);
        return nullptr;
    }
    // The flip switch is global to stb, so both decoding paths set it just before they decode.
    stbi_set_flip_vertically_on_load(1);
    // The last argument forces four channels whatever the file holds, which the byte count below
    // relies on. A file whose header could not be read also comes here, and this call supplies the
    // error.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        error = path + ": cannot read the image (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(width, height, std::move(pixels), path);
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = fmt::format("cannot open image \"{}\"", path);
        return nullptr;
    }
    // The file was opened at its end, so the position is its length; a failed query gives -1 and
    // is refused with the empty files.
    const std::streamoff length = file.tellg();
    if (length <= 0 || static_cast<uintmax_t>(length) > MAX_IMAGE_FILE_BYTES) {
        error = fmt::format("image \"{}\" is empty or larger than {} MB", path, MAX_IMAGE_FILE_BYTES >> 20);
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return FromEncoded(bytes.data(), bytes.size(), path, error);
}

std::shared_ptr<Texture> Texture::FromEncoded(const uint8_t* data, size_t size, const std::string& name,
                                              std::string& error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The upper limit also keeps the casts of `size` to int below within range.
    if (size == 0 || size > MAX_IMAGE_FILE_BYTES) {
        error = fmt::format("image \"{}\" is empty or larger than {} MB", name, MAX_IMAGE_FILE_BYTES >> 20);
        return nullptr;
    }
    // The header's size is checked before anything is decoded: stb would allocate it whole.
    if (stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) == 0) {
        error = fmt::format("image \"{}\" cannot be read: {}", name, stbi_failure_reason());
        return nullptr;
    }
    if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) {
        error = fmt::format("image \"{}\" is {} x {} pixels; a side may have at most {}", name, width, height,
                            MAX_IMAGE_SIDE);
        return nullptr;
    }
    // Decoded top row first; flipped here rather than through stb's global flip switch.
    stbi_set_flip_vertically_on_load(0);
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (decoded == nullptr) {
        error = fmt::format("image \"{}\" cannot be read: {}", name, stbi_failure_reason());
        return nullptr;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        // In an image 3 rows high, decoded row 0 goes to row 2, row 1 stays and row 2 goes to row
        // 0.
        std::memcpy(pixels.data() + rowBytes * static_cast<size_t>(height - 1 - row), decoded + rowBytes * static_cast<size_t>(row),
                    rowBytes);
    }
    stbi_image_free(decoded);
    return std::make_shared<Texture>(width, height, std::move(pixels), name);
}

uint32_t Texture::PixelAt(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < _width && y < _height && "Pixel outside the texture");
    const size_t index = static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x);
    if (_format == TextureFormat::Alpha8) {
        return 0xFFFFFF00u | _pixels[index];
    }
    const uint8_t* pixel = &_pixels[index * 4];
    // Opaque red reads as 0xFF0000FF.
    return uint32_t(pixel[0]) << 24 | uint32_t(pixel[1]) << 16 | uint32_t(pixel[2]) << 8 | pixel[3];
}

}  // namespace engine
