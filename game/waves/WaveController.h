#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "game/core/Singleton.h"
#include "game/waves/Wave.h"

// Owns the level's waves in hierarchy order, says which is current, and after each cleared wave
// either sends the hero on or wins the level. The current index moves past a cleared wave lazily,
// the next time anybody asks for the current wave. The level is won when no wave is left to fight,
// whatever the current index says: waves can be cleared out of order (their enemies killed from
// afar before the hero gets there), and the index lags behind until somebody asks.
class WaveController : public Singleton<WaveController> {
    QUIVER_COMPONENT(WaveController)

public:
    engine::Event<Wave&> OnNextWaveCalculate;
    engine::Event<> OnActivateFinihWave;
    engine::Event<> OnNextWave;
    engine::Event<> OnEnemyDead;
    engine::Event<> OnChangeWaveStates;

    // The first wave at or after the current index that is not AlreadyActivated, or null.
    Wave* GetCurrentWave();
    void TryNextWave();
    void TryDespawnWave(Wave* wave);
    void DespawnPreviousWave() {}
    void ActivateFinishWave();

    const std::vector<engine::Ref<Wave>>& Waves() const { return waves; }
    // The wave's position in Waves() (the last one when it is listed twice), or -1.
    int IndexOf(const Wave& wave) const;
    int CurrentWaveId() const { return currentWaveId; }

protected:
    void Awake() override;

private:
    void LoseGame();

    std::vector<engine::Ref<Wave>> waves;
    int currentWaveId = 0;
};
