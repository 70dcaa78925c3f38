/*
 * Builds a material from a description, copying its settings and sharing its texture.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace engine {

Material::Material(const MaterialDescription& description)
    : _name(description.name), _color(description.color), _mode(description.mode), _texture(description.texture) {}

}  // namespace engine
