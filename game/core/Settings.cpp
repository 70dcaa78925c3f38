/*
 * Reads and writes the vibration switch straight through the current engine's store, holding no
 * cached copy.
 */
#include "game/core/Settings.h"

#include "engine/core/Engine.h"

bool Settings::VibrationEnabled() {
    return engine::Engine::Current().Store().GetInt(VIBRATION, 1) == 1;
}

void Settings::SetVibrationEnabled(bool enabled) {
    engine::Engine::Current().Store().SetInt(VIBRATION, enabled ? 1 : 0);
}
