/*
 * Makes sprites from PNG files or from JSON files that cut a rectangle out of one. A JSON source
 * loads its image as a sprite through the asset registry and shares that sprite's texture, so cuts
 * from one atlas need no copies of it. Failures are reported to the source's errors and give null.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cassert>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/AssetRegistry.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<UiTexture> texture, Rect pixelRect, std::string name)
    : _name(std::move(name)), _texture(std::move(texture)), _pixelRect(pixelRect) {
    assert(_texture != nullptr && "A sprite needs a texture");
    const glm::vec2 textureSize(_texture->Width(), _texture->Height());
    // In a 256×128 texture, a rectangle at (64, 32) of size (64, 32) gets the coordinates (0.25,
    // 0.25) to (0.5, 0.5).
    _uvMin = _pixelRect.min / textureSize;
    _uvMax = _pixelRect.Max() / textureSize;
}

// The texture must not be null, as its size is read here. It is passed on by copy because a move
// could empty it before those reads.
Sprite::Sprite(std::shared_ptr<UiTexture> texture, std::string name)
    : Sprite(texture, Rect{{0, 0}, {texture->Width(), texture->Height()}}, std::move(name)) {}

namespace {

std::unique_ptr<Sprite> LoadJsonSprite(const AssetSource& source) {
    const nlohmann::json& json = *source.json;
    const auto texturePath = json.find("texture");
    if (texturePath == json.end() || !texturePath->is_string()) {
        source.errors.Add(ContentSite{source.path, {}, "texture"}, "a sprite file needs a \"texture\" PNG path");
        return nullptr;
    }
    ContentErrors& errors = source.errors;
    const Asset<Sprite> image = source.assets.Load<Sprite>(texturePath->get<std::string>(), errors);
    if (!image) {
        return nullptr;
    }
    const std::shared_ptr<UiTexture>& texture = image->SharedTexture();
    Rect rect{{0, 0}, {texture->Width(), texture->Height()}};
    if (const auto given = json.find("rect"); given != json.end()) {
        // The array and its length are checked first, so the four reads below always find numbers.
        const bool numbers = given->is_array() && given->size() == 4 &&
                             std::all_of(given->begin(), given->end(), [](const auto& v) { return v.is_number(); });
        if (!numbers) {
            source.errors.Add(ContentSite{source.path, {}, "rect"}, "expected [x, y, width, height] in pixels");
            return nullptr;
        }
        const float x = (*given)[0].get<float>();
        const float top = (*given)[1].get<float>();
        const glm::vec2 size((*given)[2].get<float>(), (*given)[3].get<float>());
        // Tested in the file's top-left coordinates, before the flip. Touching the image's edge is
        // allowed, an empty rectangle is not.
        const bool inside = x >= 0 && top >= 0 && size.x > 0 && size.y > 0 && x + size.x <= texture->Width() &&
                            top + size.y <= texture->Height();
        if (!inside) {
            source.errors.Add(ContentSite{source.path, {}, "rect"},
                              fmt::format("the rectangle lies outside the {}×{} image \"{}\"", texture->Width(),
                                          texture->Height(), texturePath->get<std::string>()));
            return nullptr;
        }
        // Flips y from the top-left to the bottom-left origin: in an image 256 high, a top of 16
        // and a height of 32 give 256 - 16 - 32 = 208.
        rect = Rect{{x, texture->Height() - top - size.y}, size};
    }
    return std::make_unique<Sprite>(texture, rect, std::string(source.path));
}

}  // namespace

std::unique_ptr<Sprite> Sprite::Load(const AssetSource& source) {
    if (source.json != nullptr) {
        return LoadJsonSprite(source);
    }
    std::string error;
    std::shared_ptr<UiTexture> texture = UiTexture::LoadPng(source.fullPath.string(), error);
    if (texture == nullptr) {
        source.errors.Add(source.path, fmt::format("not a readable PNG image ({})", error));
        return nullptr;
    }
    return std::make_unique<Sprite>(std::move(texture), std::string(source.path));
}

}  // namespace engine
