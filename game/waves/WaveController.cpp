/*
 * Keeps the list of waves and a current index that only moves forward. Awake fills the list; a
 * cleared wave then calls TryNextWave, which searches from the index and either announces the next
 * wave or wins the game.
 */
#include "game/waves/WaveController.h"

#include "engine/core/Trace.h"
#include "game/core/GameLoop.h"

void WaveController::Awake() {
    std::vector<Wave*> found;
    GetGameObject().GetComponentsInChildren(found);
    waves.assign(found.begin(), found.end());
    if (!waves.empty()) {
        waves.front()->SetFirstWave();
    }
}

// Asking has side effects: with waves 0 and 1 already activated, a call at index 0 moves it to 2
// and returns wave 2. Prepare and OnNextWaveCalculate run again on every call that finds a wave.
Wave* WaveController::GetCurrentWave() {
    for (int i = currentWaveId; i < static_cast<int>(waves.size()); ++i) {
        Wave* wave = waves[static_cast<size_t>(i)].Get();
        if (wave != nullptr && !wave->AlreadyActivated()) {
            wave->Prepare();
            OnNextWaveCalculate.Raise(*wave);
            return wave;
        }
        currentWaveId = i + 1;
    }
    return nullptr;
}

void WaveController::TryNextWave() {
    OnChangeWaveStates.Raise();
    if (GetCurrentWave() == nullptr) {
        if (GameLoop* loop = GameLoop::Instance()) {
            loop->WinGame();
        }
        return;
    }
    engine::Trace::Event("WaveController", "OnNextWave").Field("currentWaveId", currentWaveId);
    OnNextWave.Raise();
}

int WaveController::IndexOf(const Wave& wave) const {
    int position = -1;
    for (int i = 0; i < static_cast<int>(waves.size()); ++i) {
        if (waves[static_cast<size_t>(i)].Get() == &wave) {
            position = i;
        }
    }
    return position;
}

void WaveController::TryDespawnWave(Wave* wave) {
    OnChangeWaveStates.Raise();
    const int position = wave != nullptr ? IndexOf(*wave) : -1;
    // Wave 3 visits 2, 1 and 0; a null or unlisted wave starts at -2 and despawns nothing.
    for (int i = position - 1; i >= 0; --i) {
        if (Wave* earlier = waves[static_cast<size_t>(i)].Get()) {
            earlier->TryDespawnWaveItems();
        }
    }
}

void WaveController::ActivateFinishWave() {
    OnActivateFinihWave.Raise();
}

void WaveController::LoseGame() {
    GameLoop::Instance()->LoseGame();
}
