/*
 * Stores the reported drawable size, raising dimensions below 1 to 1 and replacing an unusable
 * scale with 1.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(int width, int height, float pixelsPerPoint) {
    State().width = std::max(width, 1);
    State().height = std::max(height, 1);
    State().pixelsPerPoint = pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f;
}

}  // namespace engine
