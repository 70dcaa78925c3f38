#pragma once

#include <cstdint>

namespace engine {

// The device's vibration motor and haptic patterns. The app installs a back end (SDL's haptic
// device where there is one); with none installed, pulses go nowhere. Callers trace what they
// play themselves.
class Haptics {
public:
    enum class Pattern : uint8_t { LightImpact, Selection, Failure };

    class Backend {
    public:
        virtual ~Backend() = default;
        virtual void Vibrate(int milliseconds) = 0;
        virtual void Play(Pattern pattern) = 0;
    };

    // Not owned; null removes it.
    static void SetBackend(Backend* backend) { _backend = backend; }
    static void Vibrate(int milliseconds) {
        if (_backend != nullptr) {
            _backend->Vibrate(milliseconds);
        }
    }
    static void Play(Pattern pattern) {
        if (_backend != nullptr) {
            _backend->Play(pattern);
        }
    }

private:
    static inline Backend* _backend = nullptr;
};

}  // namespace engine
