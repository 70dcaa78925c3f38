#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"

namespace engine {

// A virtual camera's noise stage: smooth Perlin noise added to the camera's placement, for
// handheld sway and shakes. Each of the six channels (position x y z in metres along the
// camera's own axes, rotation pitch yaw roll in degrees) follows its own noise curve with the
// profile's amplitude and `frequency` (cycles a second), scaled by the two gains that code
// changes at run time (a shake raises them, then sets the amplitude gain back to 0).
//
// The noise runs on real time: slow motion and time scale 0 do not slow the shake. The frequency
// gain speeds the noise's own clock, so changing it never jumps the camera. The same seed gives
// the same noise in every run.
class PerlinNoise final : public Component {
    QUIVER_COMPONENT(PerlinNoise)

public:
    static void Reflect(auto& type) {
        type.Field("amplitudeGain", &PerlinNoise::_amplitudeGain)
            .Field("frequencyGain", &PerlinNoise::_frequencyGain)
            .Field("positionAmplitude", &PerlinNoise::_positionAmplitude)
            .Field("rotationAmplitude", &PerlinNoise::_rotationAmplitude)
            .Field("frequency", &PerlinNoise::_frequency)
            .Field("seed", &PerlinNoise::_seed);
    }

    float AmplitudeGain() const { return _amplitudeGain; }
    void SetAmplitudeGain(float gain) { _amplitudeGain = gain; }
    float FrequencyGain() const { return _frequencyGain; }
    void SetFrequencyGain(float gain) { _frequencyGain = gain; }
    glm::vec3 PositionAmplitude() const { return _positionAmplitude; }
    void SetPositionAmplitude(const glm::vec3& amplitude) { _positionAmplitude = amplitude; }
    glm::vec3 RotationAmplitude() const { return _rotationAmplitude; }
    void SetRotationAmplitude(const glm::vec3& degrees) { _rotationAmplitude = degrees; }

    // Advances the noise clock by `realDeltaTime` unscaled seconds and adds this frame's noise.
    void Apply(CameraState& state, float realDeltaTime);

    // The noise of one channel at `time` on the noise clock, within about [-1, 1].
    static float Sample(float time, uint32_t channel, uint32_t seed);

private:
    float _amplitudeGain = 1.0f;
    float _frequencyGain = 1.0f;
    glm::vec3 _positionAmplitude{0.0f};
    glm::vec3 _rotationAmplitude{1.0f, 1.0f, 0.5f};
    float _frequency = 1.0f;
    int _seed = 0;

    double _clock = 0.0;
};

}  // namespace engine
