/*
 * Spins a small rotor about its right axis with one routine, started by Activate and ended by
 * Deactivate, around the pivot that Awake places.
 */
#include "game/bosses/MiniBlades.h"

#include "engine/core/Time.h"
#include "game/bosses/RotorSpin.h"

void MiniBlades::Awake() {
    engine::Transform* pivot = nullptr;
    startPos = rotor::PlacePivot(GetGameObject(), pivot);
    center = pivot;
}

void MiniBlades::Activate() {
    if (!IsRoutineRunning(_rotate)) {
        _rotate = StartRoutine(Rotate());
    }
}

void MiniBlades::Deactivate() {
    if (_rotate.IsSet()) {
        StopRoutine(_rotate);
        _rotate = {};
    }
}

engine::Routine MiniBlades::Rotate() {
    for (;;) {
        engine::Transform& own = GetTransform();
        const engine::Transform* pivot = center.Get();
        // Without a child to act as pivot, the rotor turns in place about its own position.
        rotor::TurnAbout(own, pivot != nullptr ? pivot->Position() : own.Position(), own.Right(),
                         speed * GetTime().DeltaTime());
        co_await engine::WaitNextFrame();
    }
}
