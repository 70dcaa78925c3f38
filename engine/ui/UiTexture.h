#pragma once

#include "engine/render/Texture.h"

namespace engine {

// The user interface draws from the renderer's textures: sprites and glyph atlases are Textures.
using UiTexture = Texture;

}  // namespace engine
