/*
 * Plays haptic pulses as plain rumbles on SDL's first haptic device. A null _device stands for
 * every kind of absence, so Rumble needs only that one check.
 */
#include "engine/platform/SdlHaptics.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

SdlHaptics::SdlHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Log::Info("No haptics: {}", SDL_GetError());
        return;
    }
    // Kept apart from _device so that the destructor stops the subsystem even when no device was
    // opened.
    _subsystemStarted = true;
    if (SDL_NumHaptics() <= 0) {
        return;
    }
    _device = SDL_HapticOpen(0);
    if (_device == nullptr || SDL_HapticRumbleInit(_device) != 0) {
        Log::Info("Haptic device \"{}\" cannot rumble: {}", SDL_HapticName(0), SDL_GetError());
        // A device that opens but cannot rumble is closed again and treated as absent.
        if (_device != nullptr) {
            SDL_HapticClose(_device);
            _device = nullptr;
        }
    }
}

SdlHaptics::~SdlHaptics() {
    // The device must be closed before its subsystem shuts down.
    if (_device != nullptr) {
        SDL_HapticClose(_device);
    }
    if (_subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

void SdlHaptics::Vibrate(int milliseconds) {
    Rumble(0.6f, milliseconds);
}

void SdlHaptics::Play(Haptics::Pattern pattern) {
    switch (pattern) {
        case Haptics::Pattern::LightImpact:
            Rumble(0.3f, 20);
            break;
        case Haptics::Pattern::Selection:
            Rumble(0.5f, 30);
            break;
        case Haptics::Pattern::Failure:
            Rumble(1.0f, 120);
            break;
    }
}

void SdlHaptics::Rumble(float strength, int milliseconds) {
    // A negative duration would wrap in the unsigned cast: -1 becomes 4294967295 milliseconds.
    if (_device != nullptr && milliseconds > 0) {
        SDL_HapticRumblePlay(_device, strength, static_cast<Uint32>(milliseconds));
    }
}

}  // namespace engine
