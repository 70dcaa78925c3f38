/*
 * Runs both ends of a wave's life. Activation settles the hero's cover, makes the wave current and
 * has the controller despawn the earlier waves before OnActiveWave is raised; clearing raises
 * OnWaveClear, waits, then passes the wave on.
 */
#include "game/waves/Wave.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/player/Player.h"
#include "game/waves/WaveController.h"

void Wave::TryDespawnWaveItems() {
    if (!isDespawned) {
        isDespawned = true;
    }
}

void Wave::TraceWave(std::string_view event) const {
    const WaveController* controller = WaveController::Instance();
    engine::Trace::Event("Wave", event).Field("index", controller ? controller->IndexOf(*this) : -1).Field("name", Name());
}

void Wave::ActiveWave() {
    engine::Log::Info("Wave Start");
    // He hides only behind this wave's own cover, and only while it stands: a cover from an
    // earlier wave shields nothing here.
    if (Player* hero = Player::Existing()) {
        const Cover* cover = _cover.Get();
        hero->SetInCover(cover != nullptr && !cover->IsDestroyed());
    }
    _state = WaveState::Current;
    TraceWave("OnActiveWave");
    WaveController::Instance()->TryDespawnWave(this);
    OnActiveWave.Raise();
}

engine::Routine Wave::ClearAndPass(float delay, bool moveOn) {
    TraceWave("OnWaveClear");
    OnWaveClear.Raise();
    co_await engine::WaitGameSeconds(delay);
    // Set before OnNextWave and TryNextWave, so whoever reacts to either already sees this wave as
    // passed.
    _state = WaveState::Passed;
    TraceWave("OnNextWave");
    OnNextWave.Raise();
    if (moveOn) {
        WaveController::Instance()->TryNextWave();
    }
}
