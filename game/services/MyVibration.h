#pragma once

#include "game/services/MyHapticTypes.h"

// The haptics facade: a pulse is dropped while the vibration setting is off, and otherwise queued
// with the VibrationHandler, which plays at most one a frame.
class MyVibration {
public:
    MyVibration() = delete;
    static void Haptic(MyHapticTypes hapticType);
};
