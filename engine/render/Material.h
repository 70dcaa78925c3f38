#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/FieldType.h"

namespace engine {

class Texture;

// Lit: lit by the light and the ambient, casts and receives shadows, fogged. Unlit: its colour
// alone (fogged). Transparent: lit and alpha-blended over the opaque scene, drawn back to front,
// casting no shadow.
enum class MaterialMode : uint8_t { Lit, Unlit, Transparent };

template <>
struct EnumTraits<MaterialMode> {
    static constexpr EnumEntry entries[] = {{"Lit", 0}, {"Unlit", 1}, {"Transparent", 2}};
};

// What a material is made of, as code or a content loader writes it.
struct MaterialDescription {
    std::string name;
    Color color = Color::White();
    MaterialMode mode = MaterialMode::Lit;
    // Multiplied with the colour; null draws the colour alone.
    std::shared_ptr<Texture> texture;
};

// How a surface looks: a colour, a mode and one texture slot. Materials are assets shared by
// std::shared_ptr between renderers; a renderer hands out its own copy when asked for its
// `material` (see Renderer), so tinting one enemy does not tint them all. Copying a material
// copies every setting and shares the texture.
class Material {
public:
    static constexpr std::string_view AssetKind = "material";

    Material() = default;
    explicit Material(const MaterialDescription& description);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    MaterialMode Mode() const { return _mode; }
    void SetMode(MaterialMode mode) { _mode = mode; }
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }

    MaterialDescription Describe() const { return {_name, _color, _mode, _texture}; }

private:
    std::string _name;
    Color _color = Color::White();
    MaterialMode _mode = MaterialMode::Lit;
    std::shared_ptr<Texture> _texture;
};

}  // namespace engine
