/*
 * Subscribes to the hero's NeedShake at Start, sets the noise gains on each shake and starts a
 * routine that silences it.
 */
#include "game/player/CameraShake.h"

#include "game/player/Player.h"

void CameraShake::Start() {
    if (const engine::VirtualCamera* camera = VirtualCamera.Get()) {
        virtualCameraNoise = camera->Noise();
    }
    // Looked up only once: a hero who doesn't exist at this moment isn't subscribed to later.
    if (Player* hero = Player::Existing()) {
        hero->NeedShake.Subscribe<&CameraShake::Shake>(this);
    }
}

void CameraShake::Shake() {
    if (VirtualCamera.Get() != nullptr) {
        if (engine::PerlinNoise* noise = virtualCameraNoise.Get()) {
            noise->SetAmplitudeGain(ShakeAmplitude);
            noise->SetFrequencyGain(ShakeFrequency);
        }
    }
    StartRoutine(EndShake());
}

engine::Routine CameraShake::EndShake() {
    co_await engine::WaitRealSeconds(ShakeDuration);
    if (engine::PerlinNoise* noise = virtualCameraNoise.Get()) {
        // The frequency gain can stay, since zero amplitude leaves no movement.
        noise->SetAmplitudeGain(0.0f);
    }
}
