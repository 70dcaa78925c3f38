#include "game/waves/Wave.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/waves/WaveController.h"

void Wave::TryDespawnWaveItems() {
    if (!isDespawned) {
        isDespawned = true;
    }
}

void Wave::ActiveWave() {
    engine::Log::Info("Wave Start");
    // The hero takes this wave's cover once cover exists; until then there is none to take.
    _state = WaveState::Current;
    engine::Trace::Event("Wave", "Active").Field("wave", Name());
    WaveController::Instance()->TryDespawnWave(this);
    OnActiveWave.Raise();
}

engine::Routine Wave::NextWaveDelay(float delay) {
    engine::Trace::Event("Wave", "Clear").Field("wave", Name());
    OnWaveClear.Raise();
    co_await engine::WaitGameSeconds(delay);
    _state = WaveState::Passed;
    engine::Trace::Event("Wave", "Passed").Field("wave", Name());
    OnNextWave.Raise();
    WaveController::Instance()->TryNextWave();
}
