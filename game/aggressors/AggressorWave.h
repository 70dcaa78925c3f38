#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/aggressors/Aggressor.h"
#include "game/interactive/InteractionObjects.h"
#include "game/waves/Wave.h"

// The fighting wave: gathers the aggressors placed under it, starts the fight for all of them at
// once on the first of its triggers, counts them down as they die and, when none is left, moves
// the level on. Triggers: activation (with _startAtActivate); the hero rising into his fighting
// stance while this wave is current (with _startAtGetFightingStance); any hit on any of its
// aggressors (also before the wave is current).
class AggressorWave : public Wave {
    QUIVER_COMPONENT(AggressorWave)

public:
    static void Reflect(auto& type) {
        Wave::Reflect(type);
        type.Field("_startAtActivate", &AggressorWave::_startAtActivate)
            .Field("_startAtGetFightingStance", &AggressorWave::_startAtGetFightingStance);
    }

    engine::Event<> EndShopping;

    void ActiveWave() override;
    void CompleteWave() override;
    void TryDespawnWaveItems() override { Wave::TryDespawnWaveItems(); }

    void AgressorsToFight();
    void AgressorsToFightOnThisWave();
    void AgressorDead(Aggressor& aggressor);
    void AddAgressor(Aggressor& aggressor);

    const std::vector<engine::Ref<Aggressor>>& Agresses() const { return agresses; }
    int GetAgressorsCount() const { return static_cast<int>(agresses.size()); }
    bool FightStarted() const { return _fightStart; }

protected:
    void Awake() override;

private:
    void PrepareAggressorBeforeAdd(Aggressor& aggressor);

    bool _fightStart = false;
    bool _startAtActivate = false;
    bool _startAtGetFightingStance = true;
    std::vector<engine::Ref<Aggressor>> agresses;
    std::vector<engine::Ref<InteractionObjects>> interactionObjects;
};
