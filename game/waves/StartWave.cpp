/*
 * Completing the opening wave marks it already activated first, so the controller's search for the
 * next wave skips it.
 */
#include "game/waves/StartWave.h"

#include "game/player/Player.h"

void StartWave::ActiveWave() {
    if (_immediatelyStart) {
        CompleteWave();
    }
}

void StartWave::CompleteWave() {
    if (Player* hero = Player::Existing()) {
        hero->SetAnimatorTrigger("LevelStart");
    }
    SetAlreadyActivated();
    Wave::ActiveWave();
    StartRoutine(NextWaveDelay(0.0f));
}
