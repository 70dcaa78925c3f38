/*
 * Spins the rotor with a per-frame routine and shows its particles while active. Awake places the
 * pivot and hides the particles, so it has to run before Activate.
 */
#include "game/bosses/HelicopterBlades.h"

#include "engine/core/Time.h"
#include "game/bosses/RotorSpin.h"

void HelicopterBlades::Awake() {
    engine::Transform* pivot = nullptr;
    startPos = rotor::PlacePivot(GetGameObject(), pivot);
    center = pivot;
    if (engine::GameObject* particles = _particles.Get()) {
        particles->SetActive(false);
    }
}

void HelicopterBlades::Activate() {
    // A repeated call must not add a second routine, which would double the speed.
    if (!IsRoutineRunning(_rotate)) {
        _rotate = StartRoutine(Rotate());
    }
    if (engine::GameObject* particles = _particles.Get()) {
        particles->SetActive(true);
    }
}

void HelicopterBlades::Deactivate() {
    if (_rotate.IsSet()) {
        StopRoutine(_rotate);
        _rotate = {};
    }
    if (engine::GameObject* particles = _particles.Get()) {
        particles->SetActive(false);
    }
}

engine::Routine HelicopterBlades::Rotate() {
    for (;;) {
        engine::Transform& own = GetTransform();
        const engine::Transform* pivot = center.Get();
        // Pivot and axis are read anew each frame because the helicopter moves and tilts. At speed
        // 20, a 0.05 s frame turns 1 degree.
        rotor::TurnAbout(own, pivot != nullptr ? pivot->Position() : own.Position(), right ? own.Right() : own.Up(),
                         speed * GetTime().DeltaTime());
        co_await engine::WaitNextFrame();
    }
}
