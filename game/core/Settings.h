#pragma once

#include <string_view>

// Player settings in the key-value store.
class Settings {
public:
    static constexpr std::string_view VIBRATION = "Vibration";

    Settings() = delete;

    // Stored as 1 or 0 under "Vibration"; on when absent.
    static bool VibrationEnabled();
    static void SetVibrationEnabled(bool enabled);
};
