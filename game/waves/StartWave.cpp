#include "game/waves/StartWave.h"

void StartWave::ActiveWave() {
    if (_immediatelyStart) {
        CompleteWave();
    }
}

void StartWave::CompleteWave() {
    // The hero's "LevelStart" trigger is set here once the hero exists.
    SetAlreadyActivated();
    Wave::ActiveWave();
    StartRoutine(NextWaveDelay(0.0f));
}
