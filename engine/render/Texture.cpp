#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

#include <stb_image.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

uint32_t g_nextId = 1;

std::vector<uint32_t>& DestroyedIds() {
    static std::vector<uint32_t> ids;
    return ids;
}

}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> pixels, std::string name)
    : _name(std::move(name)), _width(std::max(width, 1)), _height(std::max(height, 1)), _id(g_nextId++) {
    SetPixels(std::move(pixels));
}

Texture::~Texture() {
    DestroyedIds().push_back(_id);
}

void Texture::TakeDestroyedIds(std::vector<uint32_t>& ids) {
    ids.clear();
    ids.swap(DestroyedIds());
}

void Texture::SetPixels(std::vector<uint8_t> pixels) {
    const size_t expected = static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4;
    if (pixels.size() != expected) {
        if (!pixels.empty()) {
            Log::Error("Texture '{}': {} bytes for {}x{} RGBA pixels; shown white", _name, pixels.size(), _width, _height);
        }
        pixels.assign(expected, 255);
    }
    _pixels = std::move(pixels);
    ++_version;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string& error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_set_flip_vertically_on_load(1);
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        error = path + ": cannot read the image (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(width, height, std::move(pixels), path);
}

}  // namespace engine
