#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/waves/Cover.h"
#include "game/waves/WavePoint.h"
#include "game/waves/WaveState.h"

// A station on the hero's path: a point where he stops and, for most kinds, a group of enemies to
// beat there. A wave goes NotStarted → Current (activated) → Passed (after the delay that follows
// its clearing); once AlreadyActivated it is never current again.
class Wave : public engine::Component {
    QUIVER_COMPONENT(Wave)

public:
    static void Reflect(auto& type) {
        type.Field("wavePoint", &Wave::wavePoint).Field("_maxMissCount", &Wave::_maxMissCount).Field("_cover", &Wave::_cover);
    }

    engine::Event<> OnActiveWave;
    engine::Event<> OnWaveClear;
    engine::Event<> OnNextWave;

    virtual void TryDespawnWaveItems();
    virtual void EditorSkip() {}
    virtual void ActiveWave();
    virtual void Prepare() {}
    virtual void CompleteWave() {}

    // Raises OnWaveClear, waits `delay` seconds of game time (at least one frame), marks the wave
    // passed, raises OnNextWave and asks the controller for the next wave.
    engine::Routine NextWaveDelay(float delay) { return ClearAndPass(delay, true); }

    WaveState State() const { return _state; }
    WavePoint* GetWavePoint() const { return wavePoint.Get(); }
    // The cover the hero hides behind at this wave, or null.
    Cover* GetCover() const { return _cover.Get(); }
    bool IsFirstWave() const { return _isFirstWave; }
    void SetFirstWave() { _isFirstWave = true; }
    bool AlreadyActivated() const { return alreadyActivated; }
    bool IsDespawned() const { return isDespawned; }
    int MaxMissCount() const { return _maxMissCount; }
    int MissCount() const { return _missCount; }
    void SetMissCount(int count) { _missCount = count; }

protected:
    // NextWaveDelay, and with `moveOn` false the same without asking the controller to move on
    // (a wave cleared before the hero got there has nobody to send on).
    engine::Routine ClearAndPass(float delay, bool moveOn);
    // A "Wave" trace line naming this wave by its index in the controller's list and its name.
    void TraceWave(std::string_view event) const;
    void SetAlreadyActivated() { alreadyActivated = true; }

    WaveState _state = WaveState::NotStarted;
    engine::Ref<WavePoint> wavePoint;
    bool _isFirstWave = false;
    bool alreadyActivated = false;
    bool isDespawned = false;
    int _maxMissCount = 6;
    int _missCount = 0;
    engine::Ref<Cover> _cover;
};
