#pragma once

#include "engine/platform/Haptics.h"

struct _SDL_Haptic;

namespace engine {

// Haptics on SDL's first haptic device (a phone's vibration motor, a game pad's rumble). Opens
// it when made; when there is none every pulse goes nowhere, quietly. LightImpact and Failure
// become short rumbles of their own strength and length, as close to the platform patterns as a
// plain motor gets.
class SdlHaptics final : public Haptics::Backend {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    bool HasDevice() const { return _device != nullptr; }
    void Vibrate(int milliseconds) override;
    void Play(Haptics::Pattern pattern) override;

private:
    void Rumble(float strength, int milliseconds);

    _SDL_Haptic* _device = nullptr;
    bool _subsystemStarted = false;
};

}  // namespace engine
