#pragma once

#include "engine/core/Color.h"

namespace engine {

// Scene-wide look: ambient light, linear distance fog and how far shadows reach. The render
// system holds the set in use (RenderSystem::Settings).
struct RenderSettings {
    Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
    bool fog = false;
    Color fogColor{0.6f, 0.7f, 0.8f, 1.0f};
    // Metres from the camera where fog starts and where it is complete.
    float fogStartDistance = 30.0f;
    float fogEndDistance = 120.0f;
    // Metres in front of the camera that the shadow map covers.
    float shadowDistance = 40.0f;
};

}  // namespace engine
