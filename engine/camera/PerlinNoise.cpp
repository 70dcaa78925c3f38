/*
 * Turns a clock and a seed into smooth offsets for a camera state. Apply advances the clock,
 * samples channels 0 to 2 for position and 3 to 5 for rotation, and adds the scaled results.
 * Sample blends slopes hashed from the two whole numbers around the time, so no table is stored
 * and equal inputs give equal noise.
 */
#include "engine/camera/PerlinNoise.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {
namespace {

uint32_t Hash(int32_t lattice, uint32_t channel, uint32_t seed) {
    uint32_t value = static_cast<uint32_t>(lattice) * 0x9E3779B1u ^ (channel + 1u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    value ^= value >> 16;
    value *= 0x7FEB352Du;
    value ^= value >> 15;
    value *= 0x846CA68Bu;
    value ^= value >> 16;
    return value;
}

// A gradient in [-1, 1] at a lattice point.
float Gradient(int32_t lattice, uint32_t channel, uint32_t seed) {
    // The top 24 bits fit a float exactly and span 0 to just under 2 after the division; a hash of
    // 0x80000000 gives 1 - 1 = 0.
    return static_cast<float>(Hash(lattice, channel, seed) >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

}  // namespace

float PerlinNoise::Sample(float time, uint32_t channel, uint32_t seed) {
    const float floor = std::floor(time);
    const auto lattice = static_cast<int32_t>(floor);
    const float t = time - floor;
    const float start = Gradient(lattice, channel, seed) * t;
    const float end = Gradient(lattice + 1, channel, seed) * (t - 1.0f);
    // 1D gradient noise peaks at 0.5 in magnitude; double it to fill [-1, 1].
    return 2.0f * (start + (end - start) * Fade(t));
}

void PerlinNoise::Apply(CameraState& state, float realDeltaTime) {
    // Advanced before the early return, so the noise moves on while the amplitude gain is 0.
    _clock += static_cast<double>(realDeltaTime) * _frequencyGain * _frequency;
    if (_amplitudeGain == 0.0f) {
        return;
    }
    const auto time = static_cast<float>(_clock);
    const auto seed = static_cast<uint32_t>(_seed);
    glm::vec3 position;
    glm::vec3 angles;
    for (int axis = 0; axis < 3; ++axis) {
        position[axis] = Sample(time, static_cast<uint32_t>(axis), seed) * _positionAmplitude[axis];
        angles[axis] = Sample(time, static_cast<uint32_t>(axis + 3), seed) * _rotationAmplitude[axis];
    }
    // The offset uses the rotation as it was before this frame's noise turns it.
    state.position += state.rotation * (position * _amplitudeGain);
    state.rotation = glm::normalize(state.rotation * Transform::FromEuler(angles * _amplitudeGain));
}

}  // namespace engine
