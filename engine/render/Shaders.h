#pragma once

namespace engine::shaders {

// GLSL sources without their version line: the device prepends "#version 330 core" on desktop
// and "#version 300 es" on phones, so everything here must stay within GLSL ES 3.00.

// Lit, unlit and transparent surfaces: instanced meshes (model matrix and colour per instance)
// and world-space vertices (identity model, colour per vertex) share it.
extern const char* const SCENE_VERTEX;
extern const char* const SCENE_FRAGMENT;
// Depth only, into the shadow map.
extern const char* const DEPTH_VERTEX;
extern const char* const DEPTH_FRAGMENT;
extern const char* const PARTICLE_VERTEX;
extern const char* const PARTICLE_FRAGMENT;
extern const char* const LINE_VERTEX;
extern const char* const LINE_FRAGMENT;
extern const char* const OVERLAY_VERTEX;
extern const char* const OVERLAY_FRAGMENT;

}  // namespace engine::shaders
