/*
 * Emits a single quad for an image, or none when a filled image is empty. Populate starts from the
 * full rectangle and the sprite's texture area, trims both for a partial fill, and passes the
 * result to the draw list.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/UiDrawList.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Populate(UiDrawList& list, const GraphicDraw& draw) {
    glm::vec2 min = draw.rect.min;
    glm::vec2 max = draw.rect.Max();
    const Sprite* sprite = _sprite.Get();
    glm::vec2 uvMin = sprite != nullptr ? sprite->UvMin() : glm::vec2(0.0f);
    glm::vec2 uvMax = sprite != nullptr ? sprite->UvMax() : glm::vec2(1.0f);
    if (_type == ImageType::Filled) {
        // Reflection can set the field without SetFillAmount, so the range is enforced here too.
        const float fill = std::clamp(_fillAmount, 0.0f, 1.0f);
        if (fill <= 0.0f) {
            return;
        }
        // Cut the rectangle and its texture coordinates at the same fraction.
        const int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
        // Any origin other than 0 means the far end. For a rectangle from 0 to 200 at fill 0.25,
        // origin 0 keeps 0 to 50 and the far end keeps 150 to 200.
        if (_fillOrigin == 0) {
            max[axis] = min[axis] + (max[axis] - min[axis]) * fill;
            uvMax[axis] = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * fill;
        } else {
            min[axis] = max[axis] - (max[axis] - min[axis]) * fill;
            uvMin[axis] = uvMax[axis] - (uvMax[axis] - uvMin[axis]) * fill;
        }
    }
    list.AddQuad(sprite != nullptr ? sprite->Texture() : nullptr, draw.toWorld, min, max, uvMin, uvMax, draw.color,
                 draw.worldSpace);
}

}  // namespace engine
