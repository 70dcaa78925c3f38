#pragma once

#include "engine/camera/PerlinNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// Shakes the gameplay camera for a moment when the exposed hero is hit: the rig's noise stage
// gets the shake's gains, and its amplitude goes back to 0 after ShakeDuration real seconds.
class CameraShake : public engine::Component {
    QUIVER_COMPONENT(CameraShake)

public:
    static void Reflect(auto& type) {
        type.Field("VirtualCamera", &CameraShake::VirtualCamera)
            .Field("ShakeDuration", &CameraShake::ShakeDuration)
            .Field("ShakeAmplitude", &CameraShake::ShakeAmplitude)
            .Field("ShakeFrequency", &CameraShake::ShakeFrequency);
    }

    void Shake();

protected:
    void Start() override;

private:
    engine::Routine EndShake();

    engine::Ref<engine::VirtualCamera> VirtualCamera;
    float ShakeDuration = 0.3f;
    float ShakeAmplitude = 1.2f;
    float ShakeFrequency = 2.0f;
    engine::Ref<engine::PerlinNoise> virtualCameraNoise;
};
