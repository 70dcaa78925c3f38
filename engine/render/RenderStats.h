#pragma once

#include <cstdint>

namespace engine {

// What the last frame cost the renderer. Headless runs count simulation only (draw calls 0).
struct RenderStats {
    // GL draw calls of every pass (shadow, scene, particles, trails, debug lines).
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    // Mesh renderers drawn after culling, and how many instanced calls drew them.
    int visibleRenderers = 0;
    int instancedBatches = 0;
    int64_t triangles = 0;
    int particles = 0;
    int particleSystems = 0;
    int trailPoints = 0;
    int debugLines = 0;
};

}  // namespace engine
