#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/ui/Rect.h"
#include "engine/ui/UiTexture.h"

namespace engine {

struct AssetSource;

// A picture for images: a rectangle of a texture. Content names sprites by file: a PNG file is a
// sprite of the whole image; a JSON file of kind "sprite" cuts one out of a PNG,
//   {"kind": "sprite", "texture": "ui/Atlas.png", "rect": [x, y, width, height]}
// with the rectangle in pixels from the image's top-left corner, as image editors show it.
// Sprites made in code share their texture; a sprite keeps its texture alive.
class Sprite {
public:
    static constexpr std::string_view AssetKind = "sprite";

    // `pixelRect` is in texture pixels from the bottom-left corner.
    Sprite(std::shared_ptr<UiTexture> texture, Rect pixelRect, std::string name = "");
    // The whole texture.
    explicit Sprite(std::shared_ptr<UiTexture> texture, std::string name = "");

    const std::string& Name() const { return _name; }
    const UiTexture* Texture() const { return _texture.get(); }
    const std::shared_ptr<UiTexture>& SharedTexture() const { return _texture; }
    const Rect& PixelRect() const { return _pixelRect; }
    // Texture coordinates of the rectangle's corners, (0, 0) at the texture's bottom left.
    glm::vec2 UvMin() const { return _uvMin; }
    glm::vec2 UvMax() const { return _uvMax; }

    // The asset loader: PNG files and JSON sprite files. Null after reporting to source.errors.
    static std::unique_ptr<Sprite> Load(const AssetSource& source);

private:
    std::string _name;
    std::shared_ptr<UiTexture> _texture;
    Rect _pixelRect;
    glm::vec2 _uvMin{0.0f};
    glm::vec2 _uvMax{1.0f};
};

}  // namespace engine
